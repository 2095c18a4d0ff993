/*
 * Hands a trigger the car drives into to GameManagerController and shows the answer on the car: a
 * jump when the letter is accepted, a shake with a puff of dust when it is refused. Start sets the
 * wrap modes PlayAnimation depends on: jump and shake end by themselves, so the run clip queued
 * behind them can take over and loop. Without an Animation on carObject, contacts still reach the
 * manager but the car is not animated.
 */
#include "gameplay/CarController.h"

#include "engine/core/animation/Animation.h"
#include "engine/core/physics/Collider.h"
#include "gameplay/GameManagerController.h"

namespace letterlanes {

void CarController::Describe(ll::Describer<CarController>& d) {
    d.Field("gameManagerController", &CarController::gameManagerController);
    d.Field("carObject", &CarController::carObject);
}

void CarController::Start() {
    if (!carObject) return;
    auto* animation = carObject->GetComponent<ll::Animation>();
    if (!animation) return;
    if (auto* s = animation->State(std::string(sRunAnim))) s->wrapMode = ll::WrapMode::Loop;
    if (auto* s = animation->State(std::string(sJumpAnim))) s->wrapMode = ll::WrapMode::Once;
    if (auto* s = animation->State(std::string(sShakeAnim))) s->wrapMode = ll::WrapMode::Once;
}

void CarController::OnTriggerEnter(ll::Collider& other) {
    if (!gameManagerController || !other.isTrigger) return;
    // GetLetter also scores the contact and moves the word on, so it must be called once per
    // contact.
    if (gameManagerController->GetLetter(&other.gameObject())) {
        PlayAnimation(CarAnimation::CAR_JUMP);
        return;
    }
    PlayAnimation(CarAnimation::CAR_SHAKE);
    if (auto* prefab = ll::Resources::Load<ll::Prefab>("Prefab/BusPrefab/DustEmitter")) {
        ll::GameObject* dust = ll::Instantiate(prefab);
        if (!dust) return;  // a broken prefab: the engine has logged why
        // Parented first, so the position and angles below are relative to the car.
        dust->transform().SetParent(&transform(), false);
        dust->transform().localPosition = ll::Vec3(0, 0.1f, 0);
        dust->transform().SetLocalEulerAngles(ll::Vec3(0, 180, 0));
    }
}

void CarController::PlayAnimation(CarAnimation animation) {
    std::string_view name;
    switch (animation) {
        case CarAnimation::CAR_JUMP: name = sJumpAnim; break;
        case CarAnimation::CAR_SHAKE: name = sShakeAnim; break;
        default: return;
    }
    if (!carObject) return;
    auto* anim = carObject->GetComponent<ll::Animation>();
    if (!anim) return;
    anim->CrossFade(std::string(name), 0.3f, ll::PlayMode::StopSameLayer);
    anim->CrossFadeQueued(std::string(sRunAnim), 0.3f, ll::QueueMode::CompleteOthers);
}

}  // namespace letterlanes
