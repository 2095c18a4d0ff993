#pragma once
// The --state-out document: what the run ended with.
#include <nlohmann/json.hpp>
#include <string>

namespace ll {
class Engine;
}

namespace letterlanes::app {

// scene, currentScene, lastScene, currentGameMode, currentLevel, currentTheme, nGrade, prefs
// (with the current child's progress), child, time, frames, acceleration, gameplay and road while a level is loaded,
// and screen while a menu screen is.
nlohmann::json CollectState(ll::Engine& engine);

// Writes `state` to `path` whole or not at all: the document goes to a file beside it that
// replaces `path` once it is complete (a device such as /dev/stdout is written directly). Keys and
// texts that are not valid UTF-8 (a damaged preference, say) keep their valid parts and show each
// stray byte as the text \xNN. Returns false with `error` set when the file could not be written.
bool WriteStateFile(const nlohmann::json& state, const std::string& path, std::string& error);

}  // namespace letterlanes::app
