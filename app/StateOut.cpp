#include "app/StateOut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "children/ChildPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/text/Utf8.h"
#include "gameplay/GameManagerController.h"
#include "gameplay/Gameplay.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/LetterController.h"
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

// What the player sees of the road while a level is loaded: where the bus is, the letters on the road
// that have not yet reached it (nearest first), and the letter wanted. `side` is a letter's distance
// from the bus along the bus's own right axis, so a positive side is reached by steering right (a
// finger on the right half of the screen, the device tipped to the right) whichever way the camera
// looks.
void FillRoadState(ll::Engine& engine, nlohmann::json& state) {
    auto* director = engine.FindObjectOfType<letterlanes::GameManagerController>();
    if (!director) return;
    const auto* car = director->gameplayViewController;
    if (!car || !car->moveObject) return;
    const ll::Transform& bus = car->moveObject->transform();
    const ll::Vec3 busAt = bus.position();
    const ll::Vec3 right = bus.right();
    const ll::GameObject* wantedObject = director->_currentLetterObject.get();
    nlohmann::json letters = nlohmann::json::array();
    std::vector<std::pair<float, nlohmann::json>> ahead;
    if (director->letterParent)
        for (ll::Transform* child : director->letterParent->transform().children()) {
            const ll::GameObject& obj = child->gameObject();
            const auto* letter = obj.GetComponent<letterlanes::LetterController>();
            const auto* box = obj.GetComponent<ll::BoxCollider>();
            // A letter taken, hit or gone by has its collider off: it is leaving the road.
            if (!letter || !box || !box->enabled()) continue;
            float angle = letterlanes::GameManagerController::RoadAngle(obj);
            if (angle > 180) angle -= 360;  // -45 as it appears, 0 at the bus
            const ll::Vec3 at = box->WorldBox().center;
            const float side = (at.x - busAt.x) * right.x + (at.y - busAt.y) * right.y + (at.z - busAt.z) * right.z;
            ahead.emplace_back(-angle, nlohmann::json{{"letter", letter->letter},
                                                      {"lane", letter->lane},
                                                      {"x", at.x},
                                                      {"side", side},
                                                      {"angle", angle},
                                                      {"wanted", &obj == wantedObject}});
        }
    std::stable_sort(ahead.begin(), ahead.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, letter] : ahead) letters.push_back(std::move(letter));
    const std::string& word = director->currentWord;
    const int index = director->_nCurrentLetterIndex;
    const bool wanting = index >= 0 && static_cast<size_t>(index) < word.size();
    state["road"] = {
        {"word", word},
        {"wanted", wanting ? nlohmann::json(std::string(1, word[static_cast<size_t>(index)])) : nlohmann::json(nullptr)},
        {"bus",
         {{"x", busAt.x},
          {"minX", car->_fDefaultPosX - car->maxHorizontalMoveDistance},
          {"maxX", car->_fDefaultPosX + car->maxHorizontalMoveDistance}}},
        {"letters", std::move(letters)},
    };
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
    FillRoadState(engine, state);
    FillScreenState(state);
    return state;
}

}  // namespace letterlanes::app
