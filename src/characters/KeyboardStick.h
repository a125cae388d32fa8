#pragma once
// A desktop convenience: WASD or the arrow keys drive the movement
// controller as the left joystick would, while no finger is on that stick.
// The joystick stays the main way to walk; this only feeds the same report.

#include <glm/glm.hpp>

#include "foundation/QVBehaviour.h"

namespace isle {

class KeyboardStick : public QVBehaviour {
    ISLE_COMPONENT(KeyboardStick)
    void Update() override;

private:
    bool _held = false;
};

}  // namespace isle
