#pragma once
// Turns the left joystick into walking and turning of the player's figure:
// every physics step on the ground it writes the horizontal velocity from the
// stick (x drives world x, y drives world z), and every frame it starts a
// short turn toward the stick's direction. A knockback freezes the movement
// so that the push is not cancelled.

#include <glm/glm.hpp>

#include "characters/JoystickAction.h"
#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class Rigidbody;

class IdleController : public QVBehaviour {
    ISLE_COMPONENT(IdleController)
    bool Freeze = false;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Takes over a figure (called whenever the player's figure changes).
    void Init(Character* character);
    void InitJoystick();
    // The left joystick's report.
    void OnMove(glm::vec2 v, e_Action action);
    void Rotate();
    void Move();
    glm::vec2 pan() const { return _pan; }

private:
    glm::vec2 _pan{0};
    Ref<Character> _character;
    Ref<Rigidbody> _rb;
    double _freezeUntil = 0;
};

}  // namespace isle
