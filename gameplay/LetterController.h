#pragma once
// One letter on the road: what it shows, its voice, and its three ways off the road.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/render/RenderResources.h"

namespace letterlanes {

class LetterController : public ll::Component {
public:
    LL_COMPONENT(LetterController)

    std::string letter;  // one upper-case character
    int lane = 0;        // 0 to 4, left to right
    ll::AudioClip* sfx = nullptr;
    // Material given to the letter model made by the director; from the letter template.
    ll::Material* modelMaterial = nullptr;

    static constexpr ll::Vec3 kColliderSize{0.18f, 0.3f, 0.15f};
    static constexpr ll::Vec3 kColliderCenter{0, 3.35f, 0};

    void Start() override;
    // The voice, once, at the world origin, independent of the sound-effect channel.
    void PlaySound();
    // Collected: leaves the road, flies to (0, 0.5, 0) spinning once, fades, gone after 1 s.
    void Disappear();
    // Hit as a decoy or swept away: fades in 0.25 s while riding on with the road.
    void DisappearWrong();
    // Collider off at once; the object and its children go after fTime seconds.
    void SelfDestroy(float fTime);

    static void Describe(ll::Describer<LetterController>& d);

private:
    void FadeChildren(float duration);
};

}  // namespace letterlanes
