#include "app/web/LevelMedia.h"

#include <emscripten.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "children/ChildPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/LevelData.h"
#include "gameplay/ReviewLevel.h"
#include "shell/GlobalManager.h"
#include "shell/Scene.h"

namespace letterlanes::web::LevelMedia {

namespace {

// The page's answer for a group of files (site/page.js, Module.llMedia.status).
enum class Status : int { Absent = 0, Fetching = 1, Ready = 2, Failed = 3 };

constexpr int kLevelsPerMode = 9;

// Starts fetching a group's files ("Scene/LevelSelection", "Level/Mode1_Level1"), unless they are
// here or on their way; `now` means the game waits for them. A group the page does not know has
// nothing left out of the first download and is ready at once.
void Want(const std::string& group, bool now) {
    EM_ASM({ Module.llMedia.want(UTF8ToString($0), $1); }, group.c_str(), now ? 1 : 0);
}

Status StatusOf(const std::string& group) {
    return static_cast<Status>(EM_ASM_INT({ return Module.llMedia.status(UTF8ToString($0)); }, group.c_str()));
}

std::string ScreenGroup(Scene scene) {
    const auto file = SceneFileName(scene);
    return file ? "Scene/" + std::string(*file) : std::string();
}

// The Review pack's level: the cards and voices of the words it will hold (the current child's
// words due, the longest waiting first, as ReviewLevel takes them), from whichever levels list
// them; empty while fewer than the pack's minimum are due. Read from the record when the menus'
// state changes (Prefetch), not every frame.
std::string reviewGroup;

std::string ReviewGroup() {
    const std::vector<children::ReviewWord> due = children::DueForReview(ll::Engine::Current());
    if (due.size() < children::kReviewPackMinimum) return {};
    std::string group = "Words/";
    for (size_t i = 0; i < due.size() && i < kReviewLevelWords; ++i) group += (i ? "," : "") + due[i].word;
    return group;
}

std::string LevelGroup(const GlobalManager& manager, int level) {
    if (manager.PlayingReview()) return reviewGroup;
    return LevelPath(manager.currentGameMode, level, static_cast<int>(manager.currentTheme));
}

bool HasLevelFiles(const GlobalManager& manager) { return !manager.PlayingMyWords(); }  // a parent's lists: none shipped

// What the child may open next from the screen on show, a step ahead: every screen once the game
// runs (they are small), the pre-school level from the mode selection (it has no level selection),
// and the levels of the mode or theme chosen, the current one first.
void Prefetch(const GlobalManager& manager) {
    reviewGroup = manager.currentScene == Scene::ThemeSelection || manager.PlayingReview() ? ReviewGroup() : "";
    static bool screensAsked = false;
    if (!screensAsked) {
        screensAsked = true;
        for (Scene scene : {Scene::ModeSelection, Scene::LevelSelection, Scene::Gameplay, Scene::LevelComplete,
                            Scene::Garage, Scene::ThemeSelection, Scene::Parent, Scene::MyWords, Scene::Privacy})
            Want(ScreenGroup(scene), false);
    }
    switch (manager.currentScene) {
        case Scene::ModeSelection: Want(LevelPath(GameMode::PreSchool, 0, 0), false); break;
        case Scene::ThemeSelection:
            if (!reviewGroup.empty()) Want(reviewGroup, false);
            break;
        case Scene::LevelSelection:
        case Scene::LevelComplete:
        case Scene::Gameplay:
        case Scene::GarageGameplay:
            if (!HasLevelFiles(manager)) break;
            Want(LevelGroup(manager, manager.currentLevel), false);
            if (manager.PlayingReview()) break;  // one level, made of the child's words
            for (int level = 0; level < (manager.currentGameMode == GameMode::PreSchool ? 1 : kLevelsPerMode); ++level)
                Want(LevelGroup(manager, level), false);
            break;
        default: break;
    }
}

// Where the child goes when `group`, needed by the screen being opened, cannot be fetched.
Scene FallBack(const GlobalManager& manager, bool levelFiles) {
    if (!levelFiles) return Scene::Title;
    return manager.currentGameMode == GameMode::PreSchool ? Scene::ModeSelection : manager.LevelChoiceScene();
}

}  // namespace

bool BeforeFrame(GlobalManager& manager) {
    // The menus' state changes a few times a minute: the page is asked again only then.
    static std::string asked;
    const std::string now = std::to_string(static_cast<int>(manager.currentScene)) + ":" +
                            std::to_string(ModeNumber(manager.currentGameMode)) + ":" +
                            std::to_string(static_cast<int>(manager.currentTheme)) + ":" +
                            std::to_string(manager.currentLevel);
    if (now != asked) {
        asked = now;
        Prefetch(manager);
    }

    const bool playing = manager.currentScene == Scene::Gameplay && HasLevelFiles(manager);
    bool ready = true;
    for (const std::string& group :
         {ScreenGroup(manager.currentScene), playing ? LevelGroup(manager, manager.currentLevel) : std::string()}) {
        if (group.empty()) continue;
        switch (StatusOf(group)) {
            case Status::Ready: break;
            case Status::Absent:
            case Status::Fetching:  // asked for ahead but not here yet: now the game waits for it
                Want(group, true);
                ready = false;
                break;
            case Status::Failed: {
                const Scene back = FallBack(manager, group.rfind("Level/", 0) == 0 || group.rfind("Words/", 0) == 0);
                ll::Debug::LogWarning("web: the files of " + group + " could not be fetched; back to " +
                                      std::string(SceneMemberName(back)));
                manager.LoadLevel(back, 0);
                return true;
            }
        }
    }
    return ready;
}

}  // namespace letterlanes::web::LevelMedia
