#pragma once
// The instruction overlay: a rocking steering picture and a bobbing speed-lever picture, faded in and
// out by the director's instruction steps.
#include "engine/core/Engine.h"
#include "engine/core/render/RenderComponents.h"

namespace letterlanes {

class InstructionViewController : public ll::Component {
public:
    LL_COMPONENT(InstructionViewController)

    ll::GameObject* controlImageView = nullptr;
    ll::GameObject* speedImageView = nullptr;
    ll::Camera* localCamera = nullptr;
    static constexpr float speed = 2.0f;
    static constexpr float angle = 15.0f;

    void Start() override;
    void Update() override;
    void FadeInControl(float duration, float delay);
    void FadeOutControl(float duration, float delay);
    void FadeInSpeed(float duration, float delay);
    void FadeOutSpeed(float duration, float delay);

    static void Describe(ll::Describer<InstructionViewController>& d);
};

// Puts the Christmas texture on its renderer in the Christmas mode of the gameplay scene.
class XmasEnvToggle : public ll::Component {
public:
    LL_COMPONENT(XmasEnvToggle)
    ll::Texture* XmasTexture = nullptr;
    void Start() override;
    static void Describe(ll::Describer<XmasEnvToggle>& d);
};

}  // namespace letterlanes
