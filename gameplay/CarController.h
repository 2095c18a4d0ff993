/*
 * Declares the component that passes the car's trigger contacts to the game manager and plays the
 * matching clip on the car's model.
 */
#pragma once
// The car's contact with letters and its animations.
#include <string_view>

#include "engine/core/Engine.h"

namespace letterlanes {

class GameManagerController;

enum class CarAnimation : int { CAR_JUMP = 0, CAR_SHAKE = 1 };

class CarController : public ll::Component {
public:
    LL_COMPONENT(CarController)

    GameManagerController* gameManagerController = nullptr;
    // The object that carries the Animation component; null leaves contacts judged but not
    // animated.
    ll::GameObject* carObject = nullptr;

    // Clip names have to match those in the model's animation.
    static constexpr std::string_view sRunAnim = "play_run";
    static constexpr std::string_view sJumpAnim = "play_jump";
    static constexpr std::string_view sShakeAnim = "play_shake";

    void Start() override;
    void OnTriggerEnter(ll::Collider& other) override;
    void PlayAnimation(CarAnimation animation);

    static void Describe(ll::Describer<CarController>& d);
};

}  // namespace letterlanes
