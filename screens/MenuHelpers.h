#pragma once
// Small pieces shared by the selection and level-complete screens.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/render/RenderResources.h"

namespace letterlanes {

// `prefix` followed by a random number from 1 to `count` ("Sfx/difficulty2").
std::string RandomSfx(std::string_view prefix, int count);
// Logs "target ratio: " and the interface ratio the screen is squeezed by.
void LogTargetRatio();
// The entry at `index`; none, with one log line naming `what`, when the list has no such entry.
ll::Texture* TextureAt(const std::vector<ll::Texture*>& list, int index, std::string_view what);
// The picture of a grade: none for -1 (never finished); none with one log line for a value outside
// -1..3 (a damaged preference) or past the end of the list.
ll::Texture* GradeTexture(const std::vector<ll::Texture*>& list, int grade, std::string_view what);
// At a screen's start: true when the manager's mode and theme (and, with `withLevel`, its level)
// are values the screen can work with. Otherwise logs one line naming `screen` and the value,
// requests the mode selection at once and returns false.
bool ManagerStateUsable(std::string_view screen, bool withLevel);

}  // namespace letterlanes
