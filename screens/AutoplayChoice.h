#pragma once
// What an autoplay run picks at the selection screens: the mode and the pack the program was
// asked for (--mode, --theme without --start-scene), the mode First and Countries otherwise. One choice
// per process, like the autoplay switch itself.
#include "shell/GlobalManager.h"

namespace letterlanes {

struct AutoplayChoice {
    GameMode mode = GameMode::First;
    GlobalManager::Theme theme = GlobalManager::Theme::Countries;
};

void SetAutoplayChoice(const AutoplayChoice& choice);
const AutoplayChoice& GetAutoplayChoice();

}  // namespace letterlanes
