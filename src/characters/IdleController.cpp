/*
 * Stores the latest stick deflection in _pan and applies it on two clocks: Update turns the figure
 * and FixedUpdate sets its velocity. Init must hand over a figure first, since reports and both
 * updates do nothing without one.
 */
#include "characters/IdleController.h"

#include <algorithm>

#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/KnockbackFreeze.h"
#include "characters/StickTurn.h"
#include "flow/Game.h"
#include "ui/MenuGame.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace isle {

void IdleController::Awake() {
    QVBehaviour::Awake();
    InitJoystick();
    // The joystick drops a held gesture without an ENDED report when it is disabled, so a state
    // change has to clear the deflection or the old one would carry into the next round.
    if (GAME) GAME->onStateChange().Add(this, [this](States) { _pan = glm::vec2(0); });
}

void IdleController::InitJoystick() {
    if (!GAME || !GAME->menuGame || !GAME->menuGame->joystickL) return;
    GAME->menuGame->joystickL->onMove().Add(this, [this](glm::vec2 v, e_Action a) { OnMove(v, a); });
}

void IdleController::Init(Character* character) {
    _character = character;
    _rb = character ? character->GetComponent<Rigidbody>() : nullptr;
    if (!character) return;
    character->OnKnockback.Add(character,
                               [this](float duration) { FreezeForKnockback(*this, Freeze, _freezeUntil, duration); });
}

void IdleController::OnMove(glm::vec2 v, e_Action action) {
    if (!GAME || GAME->state() != States::Playing || !_character) return;
    // BEGAN matches neither branch: walking starts with the first EXECUTING report.
    if (action == e_Action::ENDED) {
        _pan = glm::vec2(0);
        _character->StopWalk();
    } else if (action == e_Action::EXECUTING) {
        _pan = v;
        _character->Walk();
    }
}

void IdleController::Update() {
    if (_character && !_character->BowIsActive()) Rotate();
}

void IdleController::FixedUpdate() {
    if (_character) Move();
}

void IdleController::Rotate() { TurnTowardStick(_character->transform(), _pan); }

void IdleController::Move() {
    Rigidbody* body = _rb.get();
    if (Freeze || !_character->OnGround || !body) return;
    glm::vec3 d = StickDirection(_pan);
    glm::vec3 v = body->velocity();
    // The vertical speed is written back as read, so falling goes on undisturbed while x and z are
    // replaced.
    body->SetVelocity({d.x * _character->speed, v.y, d.z * _character->speed});
}

}  // namespace isle
