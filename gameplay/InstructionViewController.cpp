/*
 * Swings two pictures from one sine of the game time and fades each through alpha tweens. Start
 * makes both transparent, so each stays hidden until its fade-in is called, while Update keeps
 * moving them even when unseen. A picture pointer may be null, and its steps are then skipped. The
 * second component here shares no state with the pictures and acts once, in its own Start.
 */
#include "gameplay/InstructionViewController.h"

#include <cmath>

#include "engine/core/tween/Tween.h"
#include "shell/GlobalManager.h"

namespace letterlanes {

void InstructionViewController::Describe(ll::Describer<InstructionViewController>& d) {
    d.Field("controlImageView", &InstructionViewController::controlImageView);
    d.Field("speedImageView", &InstructionViewController::speedImageView);
    d.Field("localCamera", &InstructionViewController::localCamera);
}

void InstructionViewController::Start() {
    for (ll::GameObject* picture : {controlImageView, speedImageView})
        if (picture) ll::tween::SetAlpha(*picture, 0);
}

void InstructionViewController::Update() {
    const float wave = std::sin(speed * ll::Time::time());
    if (controlImageView) {
        ll::Vec3 e = controlImageView->transform().localEulerAngles();
        // Only z is replaced, so x and y keep their tilt; z runs from -15 to 15 degrees.
        e.z = wave * angle;
        controlImageView->transform().SetLocalEulerAngles(e);
    }
    // An absolute height, from -0.13 to -0.09, so a y set elsewhere is overwritten at the next
    // Update.
    if (speedImageView) speedImageView->transform().localPosition.y = wave * 0.02f - 0.11f;
}

void InstructionViewController::FadeInControl(float duration, float delay) {
    if (controlImageView) ll::tween::Alpha(*controlImageView, 1, duration, {delay});
}
void InstructionViewController::FadeOutControl(float duration, float delay) {
    if (controlImageView) ll::tween::Alpha(*controlImageView, 0, duration, {delay});
}
void InstructionViewController::FadeInSpeed(float duration, float delay) {
    if (speedImageView) ll::tween::Alpha(*speedImageView, 1, duration, {delay});
}
void InstructionViewController::FadeOutSpeed(float duration, float delay) {
    if (speedImageView) ll::tween::Alpha(*speedImageView, 0, duration, {delay});
}

void XmasEnvToggle::Describe(ll::Describer<XmasEnvToggle>& d) { d.Field("XmasTexture", &XmasEnvToggle::XmasTexture); }

void XmasEnvToggle::Start() {
    if (ll::SceneManager::activeSceneName() != "Gameplay" || GlobalManager::Main().currentGameMode != GameMode::Christmas)
        return;
    if (auto* r = GetComponent<ll::MeshRenderer>())
        if (ll::Material* m = r->material()) m->mainTexture = XmasTexture;
}

}  // namespace letterlanes
