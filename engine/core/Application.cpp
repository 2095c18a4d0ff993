/*
 * Gives the game static access to the ApplicationState of the engine current on this thread;
 * without one, Engine::Current throws. Quit only sets a flag, which the engine's run loops test
 * before each frame.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace ll {

ApplicationState& Application::state() { return Engine::Current().application(); }
RuntimePlatform Application::platform() { return state().platform; }
bool Application::isEditor() { return state().isEditor; }
bool Application::isMobilePlatform() {
    return state().platform == RuntimePlatform::Android || state().platform == RuntimePlatform::IPhonePlayer;
}
NetworkReachability Application::internetReachability() { return state().reachability; }
const std::string& Application::version() { return state().version; }
void Application::OpenURL(const std::string& url) {
    Engine& e = Engine::Current();
    // Recorded before the backend is asked, so the URL is kept even where the platform cannot open
    // it.
    e.application().openedUrls.push_back(url);
    e.platform().OpenURL(url);
}
void Application::Quit() { state().quitRequested = true; }

}  // namespace ll
