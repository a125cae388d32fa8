#include "platform/tween/Punch.h"

#include <algorithm>
#include <cmath>

namespace isle {

glm::vec3 PunchOffset(const PunchShape& shape, float t) {
    constexpr float kPi = 3.14159265358979f;
    if (!(t > 0.0f) || t >= 1.0f) return glm::vec3(0);
    // The punch is a row of swings of equal length whose peaks shrink
    // linearly to nothing: peak k of n is (n - k + 1) / n of the punch,
    // forward on odd swings, backward (times the elasticity) on even ones.
    float seconds = std::isfinite(shape.duration) ? std::max(0.0f, shape.duration) : 0.0f;
    int swings = std::max(2, int(std::lround(float(std::max(shape.vibrato, 0)) * seconds)));
    float elasticity = std::clamp(shape.elasticity, 0.0f, 1.0f);
    auto peak = [&](int k) {
        if (k <= 0 || k >= swings) return 0.0f;
        float amplitude = float(swings - k + 1) / float(swings);
        return k % 2 == 1 ? amplitude : -elasticity * amplitude;
    };
    float x = t * float(swings);
    int segment = std::min(int(x), swings - 1);
    float u = x - float(segment);
    // The kick leaves fast; every later swing eases through its turn.
    float shaped = segment == 0 ? std::sin(u * kPi / 2) : 0.5f * (1 - std::cos(u * kPi));
    float from = peak(segment), to = peak(segment + 1);
    return shape.punch * (from + (to - from) * shaped);
}

}  // namespace isle
