/*
 * Clamps progress, then runs a tweeny curve from 0 to 1, so 1.5 is eased as 1. Default, Linear and
 * values outside the enum take the linear curve.
 */
#include "engine/core/tween/Easing.h"

#include <tweeny/easing.h>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ll {

float EaseValue(Ease ease, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    switch (ease) {
        case Ease::CubicOut: return tweeny::easing::cubicOut.run(p, 0.0f, 1.0f);
        case Ease::CircularIn: return tweeny::easing::circularIn.run(p, 0.0f, 1.0f);
        case Ease::Default:
        case Ease::Linear: break;
    }
    return tweeny::easing::linear.run(p, 0.0f, 1.0f);
}

}  // namespace ll
