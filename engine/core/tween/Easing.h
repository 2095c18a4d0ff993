#pragma once
// Easing curves of the tween layer, evaluated by tweeny's easing functions.
namespace ll {

enum class Ease {
    Default,  // the tween library's own default curve (tweeny: linear)
    Linear,
    CubicOut,    // fast start, slow end
    CircularIn,  // slow start, fast end
};

// Maps progress p in [0, 1] to the eased fraction; p outside [0, 1] is clamped.
float EaseValue(Ease ease, float p);

}  // namespace ll
