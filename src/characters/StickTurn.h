#pragma once
// The turn both sticks give a figure: toward the stick's direction (x drives
// world x, y drives world z, each clamped to [-1, 1]) over 0.1 s, about the
// vertical axis only. Started every frame, so the figure follows the stick.

#include <glm/glm.hpp>

namespace isle {

class Transform;

// The stick's direction in the world (y is 0); zero when the stick is centred.
glm::vec3 StickDirection(glm::vec2 pan);
void TurnTowardStick(Transform& figure, glm::vec2 pan);

}  // namespace isle
