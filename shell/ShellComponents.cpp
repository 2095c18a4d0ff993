/*
 * Hangs start-up, persistence and screen-sleep behaviour on the engine's component callbacks.
 * RegisterShellComponents makes the component classes known to the engine.
 */
#include "shell/ShellComponents.h"

#include "shell/GlobalController.h"
#include "shell/GlobalManager.h"

namespace letterlanes {

void GameInitialization::Start() { GlobalManager::Main().LoadLevel(Scene::Title, 0); }

void GameInitialization::deleteAllSaves() { ll::Prefs::DeleteAll(); }

void GameInitialization::Describe(ll::Describer<GameInitialization>& d) {
    d.Method("deleteAllSaves", &GameInitialization::deleteAllSaves);
    d.Method("setLightsOutMode", &GameInitialization::setLightsOutMode);
}

void DontDestroyOnLoad::Awake() { ll::DontDestroyOnLoad(&gameObject()); }

void ScreenStateManager::DisableScreenSleep() {
    ll::Debug::Log("DisableScreenSleep");
    ll::Screen::SetSleepTimeout(ll::SleepTimeout::NeverSleep);
}

void ScreenStateManager::EnableScreenSleep() {
    ll::Debug::Log("EnableScreenSleep");
    ll::Screen::SetSleepTimeout(ll::SleepTimeout::SystemSetting);
}

// The sleep timeout is one setting, not a count, so the last call wins: OnDestroy puts the
// system's timeout back even if another such component is still alive.
void InGameScreenStateControl::Start() { ScreenStateManager::DisableScreenSleep(); }

void InGameScreenStateControl::OnDestroy() { ScreenStateManager::EnableScreenSleep(); }

void SoundPlayer::Start() { ll::DontDestroyOnLoad(&gameObject()); }

// A new shell component needs its line here; ScreenStateManager has none because it is no
// component, just static functions.
void RegisterShellComponents() {
    ll::RegisterComponent<GlobalController>();
    ll::RegisterComponent<GameInitialization>();
    ll::RegisterComponent<DontDestroyOnLoad>();
    ll::RegisterComponent<InGameScreenStateControl>();
    ll::RegisterComponent<SoundPlayer>();
}

}  // namespace letterlanes
