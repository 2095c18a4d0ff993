#pragma once
// A bot that drives like a careful child: it tilts the device (through the car controller's tilt
// override, the bot's hand on the device) so that the car runs into the next correct letter, keeps
// clear of decoys, and waits for a decoy beside the car to pass before crossing its lane. With
// `steerByTouch` it keeps the device flat and instead holds a finger on the half of the road it
// wants to go to, as a child who cannot tilt yet would.
#include <optional>
#include <vector>

#include "engine/core/Engine.h"

namespace letterlanes {

class GameManagerController;
class GameplayViewController;

class AutoplayBot : public ll::Component {
public:
    LL_COMPONENT(AutoplayBot)

    // World x the bot steers to this frame; the car's x when it holds still.
    float targetX = 0;
    bool steerByTouch = false;
    static constexpr int kFinger = 7;

    void Start() override;
    void Update() override;

    struct RoadLetter {
        float x;      // world x of the letter's centre
        float angle;  // road angle, degrees, -45 (new) .. 60 (past the car)
        bool correct;
    };
    // The steering decision on its own: where the car at carX should go, given the letters on the
    // road and the positions the car can reach; with no correct letter to go for, to restX (where it
    // is, when not given).
    static float ChooseTarget(float carX, const std::vector<RoadLetter>& letters, float minX, float maxX,
                              std::optional<float> restX = std::nullopt);

private:
    GameManagerController* director_ = nullptr;
    GameplayViewController* car_ = nullptr;
    int heldSide_ = 0;  // -1 left, +1 right, 0 no finger down
    void HoldTouch(int side);
};

}  // namespace letterlanes
