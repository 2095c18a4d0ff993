#include "app/StateOut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "children/ChildPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/text/Utf8.h"
#include "gameplay/Gameplay.h"
#include "screens/Screens.h"
#include "shell/GlobalManager.h"

namespace letterlanes::app {

namespace {

std::string EscapeInvalidUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (const size_t n = ll::text::SequenceLength(s, i)) {
            out.append(s, i, n);
            i += n;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(s[i]));
            out += escaped;
            ++i;
        }
    }
    return out;
}

// A copy of `v` that the JSON writer accepts: every key and text valid UTF-8.
nlohmann::json Printable(const nlohmann::json& v) {
    if (v.is_string()) return EscapeInvalidUtf8(v.get_ref<const std::string&>());
    if (v.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : v) out.push_back(Printable(item));
        return out;
    }
    if (v.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, item] : v.items()) out[EscapeInvalidUtf8(key)] = Printable(item);
        return out;
    }
    return v;
}

bool WriteWhole(const std::string& text, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return true;
    error = std::strerror(errno);
    return false;
}

}  // namespace

bool WriteStateFile(const nlohmann::json& state, const std::string& path, std::string& error) {
    const std::string text = Printable(state).dump(2) + "\n";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return WriteWhole(text, path, error);
    const std::string partial = path + ".partial-" + std::to_string(::getpid());
    if (!WriteWhole(text, partial, error)) {
        ::unlink(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

nlohmann::json CollectState(ll::Engine& engine) {
    nlohmann::json state;
    state["scene"] = engine.sceneName();
    GlobalManager& manager = GlobalManager::Main();
    state["currentScene"] = std::string(SceneMemberName(manager.currentScene));
    state["lastScene"] = std::string(SceneMemberName(manager.lastScene));
    state["currentGameMode"] = ModeNumber(manager.currentGameMode);
    state["currentLevel"] = manager.currentLevel;
    state["currentTheme"] = std::string(ThemeName(manager.currentTheme));
    state["nGrade"] = manager.nGrade;
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : engine.prefs().All()) {
        if (const auto* i = std::get_if<int64_t>(&value)) prefs[key] = *i;
        else prefs[key] = std::get<std::string>(value);
    }
    state["prefs"] = std::move(prefs);
    // The child playing, whose progress `prefs` shows; null while no child is named.
    const auto* children = letterlanes::children::ChildrenOf(engine);
    const auto* child = children ? children->current() : nullptr;
    state["child"] = child ? nlohmann::json(child->name) : nlohmann::json(nullptr);
    state["time"] = engine.time();
    state["frames"] = engine.frameCount();
    // The tilt the game reads, in g (upright: y -1), so a platform's sensor can be checked end to end.
    const auto tilt = engine.input().acceleration();
    state["acceleration"] = {tilt.x, tilt.y, tilt.z};
    FillGameplayState(state);
    FillScreenState(state);
    return state;
}

}  // namespace letterlanes::app
