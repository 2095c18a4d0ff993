#pragma once
// Follows one letter on the real gameplay scene, headless, from the frame it is made until it is at
// the bus, with the scene's own sight test: from what age it stays wholly in view (its box in the
// viewport, clear of the overlays, nothing between the eye and it) and whether the whole bus stays
// on screen meanwhile. The framing tool (bench/sight) and the framing test measure with it. The
// engine's components must be registered, and the meshes loadable (the desktop loaders).
#include <functional>
#include <string>

#include "shell/GameMode.h"

namespace letterlanes {

class GameManagerController;
class GameplayViewController;

struct LetterWatch {
    // Where the bus is while the letter comes: in the middle, at either edge (holding the steering
    // there, so the camera rolls as far as it goes), or in the letter's own lane (in front of it).
    enum class Bus { Centre, LeftEdge, RightEdge, SameLane };
    std::string assetDir;
    GameMode mode = GameMode::First;
    int width = 1280, height = 800;
    float speed = 3;
    int lane = 2;
    Bus bus = Bus::Centre;
    char glyph = 'M';
    // Called on the scene before its first frame (to try other scene data).
    std::function<void(GameManagerController&, GameplayViewController&)> adjust;

    struct Outcome {
        double seenFrom = -1;    // age from which it stays wholly in view until at the bus; -1: never
        double reached = -1;     // age at which it is at the bus; -1: the scene did not load
        bool busInView = false;  // the whole bus was on screen throughout
    };
    Outcome Run() const;

    // A letter counts as at the bus this far (world units, half the bus's length) before its box
    // meets the bus's front: from any camera behind the bus, the bonnet stands in front of the foot
    // of a letter in its own lane in those last centimetres.
    static constexpr float kReachGap = 0.2f;
};

}  // namespace letterlanes
