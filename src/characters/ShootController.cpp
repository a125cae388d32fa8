/*
 * Shows a flat aim indicator while the right joystick is held. Each EXECUTING report stores the
 * deflection and sizes and turns the indicator after it; ENDED clears and hides it. Rotate turns
 * this object by the same stored deflection.
 */
#include "characters/ShootController.h"

#include <algorithm>

#include "characters/CustomJoystick.h"
#include "characters/StickTurn.h"
#include "flow/Game.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/MenuGame.h"

namespace isle {

void ShootController::Awake() {
    QVBehaviour::Awake();
    if (arrowRect) arrowRect->SetActive(false);
    InitJoystick();
}

void ShootController::InitJoystick() {
    if (!GAME || !GAME->menuGame || !GAME->menuGame->joystickR) return;
    GAME->menuGame->joystickR->onMove().Add(this, [this](glm::vec2 v, e_Action a) { OnMove(v, a); });
}

void ShootController::OnMove(glm::vec2 v, e_Action action) {
    if (!GAME || GAME->state() != States::Playing) return;
    if (action == e_Action::ENDED) {
        _pan = glm::vec2(0);
        if (arrowRect) arrowRect->SetActive(false);
        return;
    }
    if (action != e_Action::EXECUTING) return;
    _pan = v;
    // Length follows the deflection: 1 gives 750 and 0.5 gives 375, at a constant width of 100. A
    // static stick can report more than 1, which makes it longer still.
    _indicatorSize = {glm::length(v) * 1.5f * 500.0f, 100.0f};
    if (!arrowRect) return;
    arrowRect->SetActive(true);
    glm::vec3 look(v.x, 0, v.y);
    // Lying flat: local x along the aim, y to its left, z straight down.
    glm::quat flat = Transform::EulerToQuat({90, -90, 0});
    // A zero deflection has no direction to look along, so the flat pose alone is used.
    glm::quat target = glm::dot(look, look) > 0 ? Transform::LookRotation(look) * flat : flat;
    Tweens::RotateQuaternion(arrowRect->transform(), target, 0.1f);
    if (auto* rect = arrowRect->GetComponent<RectTransform>()) rect->sizeDelta = _indicatorSize;
}

void ShootController::Rotate() { TurnTowardStick(transform(), _pan); }

}  // namespace isle
