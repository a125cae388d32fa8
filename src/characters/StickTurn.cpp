/*
 * Aims a short look-at tween at the figure's position plus the clamped stick direction; a centred
 * stick gives no point to face and starts none.
 */
#include "characters/StickTurn.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace isle {

glm::vec3 StickDirection(glm::vec2 pan) {
    return {std::clamp(pan.x, -1.0f, 1.0f), 0, std::clamp(pan.y, -1.0f, 1.0f)};
}

void TurnTowardStick(Transform& figure, glm::vec2 pan) {
    glm::vec3 d = StickDirection(pan);
    if (d == glm::vec3(0)) return;
    Tweens::LookAt(figure, figure.position() + d, 0.1f, LookAxes::VerticalOnly);
}

}  // namespace isle
