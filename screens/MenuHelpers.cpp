/*
 * Turns an index, a grade or a random draw into the resource a menu screen needs, and checks the
 * shared GlobalManager state before a screen relies on it. Unusable values end in a log line and a
 * null picture, or in a return to the mode selection, so callers must accept null pictures and
 * heed a false from ManagerStateUsable.
 */
#include "screens/MenuHelpers.h"

#include "engine/core/Engine.h"
#include "screens/MenuViewController.h"
#include "shell/GlobalManager.h"

namespace letterlanes {

std::string RandomSfx(std::string_view prefix, int count) {
    // The upper bound of Range is exclusive, hence count + 1: a count of 3 gives 1, 2 or 3.
    return std::string(prefix) + std::to_string(ll::Random::Range(1, count + 1));
}

void LogTargetRatio() { ll::Debug::Log("target ratio: " + std::to_string(MenuViewController::InterfaceRatio())); }

ll::Texture* TextureAt(const std::vector<ll::Texture*>& list, int index, std::string_view what) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
    ll::Debug::LogWarning(std::string(what) + ": no picture for " + std::to_string(index) + " (the list has " +
                          std::to_string(list.size()) + ")");
    return nullptr;
}

ll::Texture* GradeTexture(const std::vector<ll::Texture*>& list, int grade, std::string_view what) {
    if (grade == -1) return nullptr;
    if (grade < -1 || grade > 3) {
        ll::Debug::LogWarning(std::string(what) + ": grade " + std::to_string(grade) +
                              " is outside -1..3; no grade shown");
        return nullptr;
    }
    // A grade from 0 to 3 can still miss: with only three pictures in the list, grade 3 gives null
    // and TextureAt's log line.
    return TextureAt(list, grade, what);
}

bool ManagerStateUsable(std::string_view screen, bool withLevel) {
    GlobalManager& gm = GlobalManager::Main();
    std::string problem;
    // Mode, then theme, then level: only the first problem found is reported.
    if (!GlobalManager::IsKnownGameMode(gm.currentGameMode))
        problem = "game mode " + std::to_string(ModeNumber(gm.currentGameMode)) + " is outside -1..5";
    else if (!GlobalManager::IsKnownTheme(gm.currentTheme))
        problem = "theme " + std::to_string(static_cast<int>(gm.currentTheme)) + " is outside 0..7";
    else if (withLevel && (gm.currentLevel < 0 || gm.currentLevel > GlobalManager::kLastLevel))
        problem = "level " + std::to_string(gm.currentLevel) + " is outside 0..8";
    if (problem.empty()) return true;
    ll::Debug::LogError(std::string(screen) + ": " + problem + "; back to the mode selection");
    gm.LoadLevel(Scene::ModeSelection, 0);
    return false;
}

}  // namespace letterlanes
