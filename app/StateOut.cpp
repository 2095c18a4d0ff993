/*
 * Builds one JSON object from the engine, the GlobalManager and the gameplay and screen code,
 * which add their own parts to it last. It reads live state, so the engine must still exist when
 * it is called.
 */
#include "app/StateOut.h"

#include "engine/core/Engine.h"
#include "gameplay/Gameplay.h"
#include "screens/Screens.h"
#include "shell/GlobalManager.h"

namespace letterlanes::app {

nlohmann::json CollectState(ll::Engine& engine) {
    nlohmann::json state;
    state["scene"] = engine.sceneName();
    GlobalManager& manager = GlobalManager::Main();
    state["currentScene"] = std::string(SceneMemberName(manager.currentScene));
    state["lastScene"] = std::string(SceneMemberName(manager.lastScene));
    state["currentGameMode"] = manager.currentGameMode;
    // Counted from 0, unlike the flag: --level 3 appears here as 2.
    state["currentLevel"] = manager.currentLevel;
    state["currentTheme"] = std::string(ThemeName(manager.currentTheme));
    state["nGrade"] = manager.nGrade;
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : engine.prefs().All()) {
        // Whatever is not an integer is taken as a string, and std::get throws if it is neither,
        // so a further value type needs its own branch.
        if (const auto* i = std::get_if<int64_t>(&value)) prefs[key] = *i;
        else prefs[key] = std::get<std::string>(value);
    }
    state["prefs"] = std::move(prefs);
    state["time"] = engine.time();
    state["frames"] = engine.frameCount();
    FillGameplayState(state);
    FillScreenState(state);
    return state;
}

}  // namespace letterlanes::app
