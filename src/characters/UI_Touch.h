#pragma once
// The touch area under a joystick: pressed while a pointer is held down on
// it. Hiding it while held releases it, since it will hear no pointer up.

#include "foundation/QVBehaviour.h"
#include "platform/ui/PointerHandlers.h"

namespace isle {

class UI_Touch : public QVBehaviour, public IPointerDownHandler, public IPointerUpHandler {
    ISLE_COMPONENT(UI_Touch)
    bool IsTouching() const { return _isTouching; }

    void OnPointerDown(const PointerEvent&) override { _isTouching = true; }
    void OnPointerUp(const PointerEvent&) override { _isTouching = false; }
    void OnDisable() override { _isTouching = false; }

private:
    bool _isTouching = false;
};

}  // namespace isle
