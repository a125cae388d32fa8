#pragma once
// The shape of a punch: a kick toward `punch` that swings back and forth with
// a shrinking amplitude and settles exactly at zero.

#include <glm/glm.hpp>

namespace isle {

struct PunchShape {
    glm::vec3 punch{0};
    // Swings per second of the punch (at least one out and one back).
    int vibrato = 10;
    // How far the back swings go, from 0 (never past the start) to 1 (as far
    // as the forward ones).
    float elasticity = 1;
    float duration = 1;
};

// The offset at progress `t` (0..1): 0 at both ends, `punch` on the first swing.
glm::vec3 PunchOffset(const PunchShape& shape, float t);

}  // namespace isle
