#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace isle {

float EaseValue(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979f;
    t = std::clamp(t, 0.0f, 1.0f);
    // Ends are pinned so that a finished tween lands exactly on its value,
    // whatever the float error of the curve's formula.
    if (t == 0.0f || t == 1.0f) return t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return 0.5f * (1 - std::cos(kPi * t));
        case Ease::OutBack: {
            // The classic overshoot of about 10 %.
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace isle
