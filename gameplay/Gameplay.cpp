/*
 * Links the gameplay components to the rest of the program. Registration makes their types known
 * to the component registry, the state report finds the live director and reads the car through
 * it, and two process-wide flags hold the autoplay choice. The flags are only stored and handed
 * back here; setting one does not touch a running scene.
 */
#include "gameplay/Gameplay.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "gameplay/CarController.h"
#include "gameplay/GameManagerController.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/InstructionViewController.h"
#include "gameplay/LetterController.h"
#include "gameplay/autoplay/AutoplayBot.h"

#include "engine/core/tween/CoreSystems.h"

namespace letterlanes {

namespace {
// Both flags are atomic, so one thread may set them while another reads. They are separate values:
// a reader can see one changed before the other.
std::atomic<bool> g_autoplay{false};
std::atomic<bool> g_autoplayByTouch{false};
}  // namespace

void RegisterGameplayComponents() {
    // The core's own components that gameplay scenes and prefabs name.
    ll::RegisterCoreSystemComponents();

    ll::RegisterComponent<GameManagerController>();
    ll::RegisterComponent<GameplayViewController>();
    ll::RegisterComponent<LetterController>();
    ll::RegisterComponent<CarController>();
    ll::RegisterComponent<InstructionViewController>();
    ll::RegisterComponent<XmasEnvToggle>();
    ll::RegisterComponent<AutoplayBot>();
}

void FillGameplayState(nlohmann::json& state) {
    ll::Engine* engine = ll::Engine::CurrentOrNull();
    if (!engine) return;
    auto* director = engine->FindObjectOfType<GameManagerController>();
    if (!director) return;
    // The car controller may be missing while the director lives. Its two entries then fall back
    // to 0 and false, so the set of keys stays the same.
    auto* car = director->gameplayViewController;
    state["gameplay"] = {
        {"wordIndex", director->_nCurrentWordIndex},
        {"letterIndex", director->_nCurrentLetterIndex},
        {"counter", director->_nCounter},
        {"totalCorrect", director->_nTotalCorrectLetter},
        {"totalWrong", director->_nTotalWrongLetter},
        {"generalSpeed", car ? car->generalSpeed : 0.0f},
        {"pause", car ? car->pause : false},
        {"showInstruction", director->_bShowInstruction},
    };
}

void SetGameplayAutoplay(bool on) { g_autoplay = on; }
bool GameplayAutoplay() { return g_autoplay; }
void SetGameplayAutoplayByTouch(bool byTouch) { g_autoplayByTouch = byTouch; }
bool GameplayAutoplayByTouch() { return g_autoplayByTouch; }

}  // namespace letterlanes
