#pragma once
// The --state-out document: what the run ended with.
#include <nlohmann/json.hpp>

namespace ll {
class Engine;
}

namespace letterlanes::app {

// scene, currentScene, lastScene, currentGameMode, currentLevel, currentTheme, nGrade, prefs,
// time, frames, gameplay while a level is loaded, and screen while a menu screen is.
nlohmann::json CollectState(ll::Engine& engine);

}  // namespace letterlanes::app
