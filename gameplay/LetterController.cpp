/*
 * Gives a letter its trigger box and takes the letter off the road. Both ways of disappearing fade
 * the children and end in SelfDestroy, which stops contacts at once but leaves the objects alive
 * for the length of the fade. The time given to FadeChildren and SelfDestroy must therefore match,
 * or the letter vanishes early or lingers unseen.
 */
#include "gameplay/LetterController.h"

#include "engine/core/physics/Collider.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/core/tween/Tween.h"

namespace letterlanes {

void LetterController::Describe(ll::Describer<LetterController>& d) {
    d.Field("letter", &LetterController::letter);
    d.Field("sfx", &LetterController::sfx);
    d.Field("modelMaterial", &LetterController::modelMaterial);
}

void LetterController::Start() {
    // A collider already on the object is kept, whatever its size, and no second one is added.
    if (GetComponent<ll::Collider>()) return;
    auto* box = gameObject().AddComponent<ll::BoxCollider>();
    box->isTrigger = true;
    box->size = kColliderSize;
    box->center = kColliderCenter;
}

void LetterController::PlaySound() {
    if (sfx) ll::Audio::PlayClipAtPoint(sfx, ll::Vec3(0));
}

void LetterController::FadeChildren(float duration) {
    for (ll::Transform* child : transform().children()) {
        // The shader has to blend for the falling alpha to show.
        if (auto* r = child->gameObject().GetComponent<ll::MeshRenderer>())
            if (ll::Material* m = r->material()) m->shader = "Transparent/Diffuse";
        ll::tween::Alpha(child->gameObject(), 0, duration);
    }
}

void LetterController::Disappear() {
    // Must come before the move, so that the turning road no longer carries the letter during its
    // flight.
    transform().SetParent(nullptr, true);
    ll::tween::Move(gameObject(), ll::Vec3(0, 0.5f, 0), 1, {0, ll::Ease::CubicOut});
    ll::tween::RotateBy(gameObject(), ll::Vec3(0, 1, 0), 360, 1, {0, ll::Ease::CircularIn});
    FadeChildren(1);
    SelfDestroy(1);
}

void LetterController::DisappearWrong() {
    // The parent is kept here, so the letter goes on moving with the road while it fades.
    FadeChildren(0.25f);
    SelfDestroy(0.25f);
}

void LetterController::SelfDestroy(float fTime) {
    for (ll::Collider* c : gameObject().GetComponents<ll::Collider>()) {
        c->SetEnabled(false);  // no contact from this moment on, even within this frame
        ll::Destroy(c);
    }
    for (ll::Transform* child : transform().children()) ll::Destroy(&child->gameObject(), fTime);
    ll::Destroy(&gameObject(), fTime);
}

}  // namespace letterlanes
