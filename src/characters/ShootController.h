#pragma once
// Turns the right joystick into aiming: while the finger is down the figure
// turns toward the stick and a flat arrow under it points the same way,
// growing with the deflection.

#include <glm/glm.hpp>

#include "characters/JoystickAction.h"
#include "foundation/QVBehaviour.h"

namespace isle {

class ShootController : public QVBehaviour {
    ISLE_COMPONENT(ShootController)
    // The aim indicator, lying flat under the figure; its width is the aim length.
    Ref<GameObject> arrowRect;

    void VisitFields(FieldVisitor& v) override { v("arrowRect", arrowRect); }
    void Awake() override;
    void Update() override { Rotate(); }

    void InitJoystick();
    void OnMove(glm::vec2 v, e_Action action);
    void Rotate();
    glm::vec2 pan() const { return _pan; }
    glm::vec2 indicatorSize() const { return _indicatorSize; }

private:
    glm::vec2 _pan{0};
    glm::vec2 _indicatorSize{0, 100};
};

}  // namespace isle
