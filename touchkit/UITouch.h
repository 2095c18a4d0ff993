#pragma once
// One touch event as the touch kit hands it to a controller: a copy of the engine's touch, or a
// record made from the mouse (finger 0).
#include "engine/core/Input.h"

namespace letterlanes {

struct UITouch {
    int fingerId = 0;
    int tapCount = 0;
    float deltaTime = 0;        // seconds since the touch's previous change
    ll::Vec2 position{0};       // pixels from the bottom-left corner
    ll::Vec2 deltaPosition{0};  // since the previous frame, in pixels
    ll::TouchPhase phase = ll::TouchPhase::Began;
};

}  // namespace letterlanes
