#pragma once
// What an autoplay run picks at the selection screens: the mode and the pack the program was
// asked for (--mode, --theme without --start-scene), mode 0 and Countries otherwise. One choice
// per process, like the autoplay switch itself.
#include "shell/GlobalManager.h"

namespace letterlanes {

struct AutoplayChoice {
    int mode = 0;
    GlobalManager::Theme theme = GlobalManager::Theme::Countries;
};

void SetAutoplayChoice(const AutoplayChoice& choice);
const AutoplayChoice& GetAutoplayChoice();

}  // namespace letterlanes
