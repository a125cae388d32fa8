/*
 * Polls the keys each frame during play and feeds IdleController::OnMove the reports a stick would
 * give: EXECUTING while a direction is held, then a single ENDED.
 */
#include "characters/KeyboardStick.h"

#include "characters/CustomJoystick.h"
#include "characters/IdleController.h"
#include "flow/Game.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "ui/MenuGame.h"

namespace isle {

void KeyboardStick::Update() {
    IdleController* controller = GetComponent<IdleController>();
    MenuGame* round = GAME ? GAME->menuGame.get() : nullptr;
    if (!controller || !round || GAME->state() != States::Playing) return;
    if (round->joystickL && round->joystickL->isTouching()) return;  // a finger has the stick
    Input& input = Input::Of(world());
    glm::vec2 v(0);
    if (input.GetKey(Key::A) || input.GetKey(Key::Left)) v.x -= 1;
    if (input.GetKey(Key::D) || input.GetKey(Key::Right)) v.x += 1;
    if (input.GetKey(Key::S) || input.GetKey(Key::Down)) v.y -= 1;
    if (input.GetKey(Key::W) || input.GetKey(Key::Up)) v.y += 1;
    if (v != glm::vec2(0)) {
        _held = true;
        // Normalising keeps diagonals no faster than straight lines: W with D gives (1, 1), sent
        // as about (0.71, 0.71).
        controller->OnMove(glm::normalize(v), e_Action::EXECUTING);
    } else if (_held) {
        // Opposite keys cancel to zero, so holding A and D together also ends the walk.
        _held = false;
        controller->OnMove(glm::vec2(0), e_Action::ENDED);
    }
}

}  // namespace isle
