/*
 * Connects gameplay to the host program: one call registers the component types with the engine,
 * another copies the running scene's progress into JSON, and small setters and getters hold the
 * choice of automatic player. Those choices live in process-wide variables, so they outlast any
 * single scene, and a change reaches whoever calls the getters next.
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
#include "gameplay/autoplay/ChildBot.h"

#include "engine/core/tween/CoreSystems.h"

namespace letterlanes {

namespace {
// Atomic, so one thread can switch these flags while another reads them; each is read on its own,
// not as a consistent pair.
std::atomic<bool> g_autoplay{false};
std::atomic<bool> g_autoplayByTouch{false};
// Set once by the program before the first scene; read on the main thread.
std::optional<ChildPlayer> g_childPlayer;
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
    // Both bots are registered whether or not autoplay is on; the switches below do not affect
    // registration.
    ll::RegisterComponent<AutoplayBot>();
    ll::RegisterComponent<ChildBot>();
}

void FillGameplayState(nlohmann::json& state) {
    ll::Engine* engine = ll::Engine::CurrentOrNull();
    if (!engine) return;
    auto* director = engine->FindObjectOfType<GameManagerController>();
    if (!director) return;
    // May be null; the report then gives speed 0 and pause false instead of being left out.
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
void SetGameplayChildPlayer(std::optional<ChildPlayer> child) { g_childPlayer = child; }
std::optional<ChildPlayer> GameplayChildPlayer() { return g_childPlayer; }

}  // namespace letterlanes
