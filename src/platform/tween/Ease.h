#pragma once
// Easing curves: how a tween's progress (0 to 1 in time) maps onto its value
// (0 at the start value, 1 at the end value). Every curve starts at 0 and ends
// at exactly 1; OutBack overshoots past 1 on the way.

namespace isle {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default: quick start, soft landing
    InOutQuad,
    OutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
};

// The curve at `t`, clamped to [0, 1] first.
float EaseValue(Ease ease, float t);

}  // namespace isle
