/*
 * Loads scenes and holds the screen in landscape. A request parks its scene in nextScene, and the
 * load step takes it from there, directly or through a delayed call. At start-up the object is
 * made persistent, then switched off and on again.
 */
#include "shell/GlobalController.h"

namespace letterlanes {

void GlobalController::LoadLevel(Scene scene, float delay) {
    nextScene = scene;
    if (delay > 0) Invoke("LoadNextScene", delay);
    else LoadNextScene();
}

void GlobalController::LoadNextScene() {
    const std::optional<std::string_view> file = SceneFileName(nextScene);
    // Cleared before LoadScene, so that a request made while that call runs is not wiped out.
    nextScene = Scene::None;
    if (file) ll::SceneManager::LoadScene(*file);
}

void GlobalController::UpdateOrientation() {
    using ll::DeviceOrientation;
    using ll::ScreenOrientation;
    // Any other reading, such as portrait, leaves the screen as it is.
    const DeviceOrientation device = ll::Input::deviceOrientation();
    if (device == DeviceOrientation::LandscapeLeft && ll::Screen::orientation() != ScreenOrientation::LandscapeLeft)
        ll::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    if (device == DeviceOrientation::LandscapeRight && ll::Screen::orientation() != ScreenOrientation::LandscapeRight)
        ll::Screen::SetOrientation(ScreenOrientation::LandscapeRight);
}

// Switching the object off stopped the music source on it; music asked for before or during the
// inactive step starts again from here, as a source that plays on enable would.
void GlobalController::Reactive() {
    gameObject().SetActive(true);
    if (auto* music = GetComponent<ll::AudioSource>(); music && music->clip && !music->isPlaying()) music->Play();
}

void GlobalController::Awake() {
    ll::DontDestroyOnLoad(&gameObject());
    ll::Screen::SetAutorotateToPortrait(false);
    ll::Screen::SetAutorotateToPortraitUpsideDown(false);
    ll::Screen::SetAutorotateToLandscapeLeft(true);
    ll::Screen::SetAutorotateToLandscapeRight(true);
    ll::Screen::SetOrientation(ll::ScreenOrientation::AutoRotation);
}

void GlobalController::Start() {
    UpdateOrientation();
    // Scheduled before the object goes off: nothing else here switches it on again, so this call
    // must arrive while it is inactive.
    Invoke("Reactive", 0);
    gameObject().SetActive(false);
}

void GlobalController::Describe(ll::Describer<GlobalController>& d) {
    d.Field("nextScene", &GlobalController::nextScene);
    // Invoke uses these names, so a renamed method needs its string changed in both places.
    d.Method("LoadNextScene", &GlobalController::LoadNextScene);
    d.Method("Reactive", &GlobalController::Reactive);
}

}  // namespace letterlanes
