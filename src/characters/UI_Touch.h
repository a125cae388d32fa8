#pragma once
// The touch area under a joystick: pressed while a pointer is held down on
// it. It keeps each finger's press apart, so a second finger lifting from the
// area leaves the first one's press standing. Hiding it while held releases
// it, since it will hear no pointer up.

#include <algorithm>
#include <vector>

#include "foundation/QVBehaviour.h"
#include "platform/ui/PointerHandlers.h"

namespace isle {

class UI_Touch : public QVBehaviour, public IPointerDownHandler, public IPointerUpHandler {
    ISLE_COMPONENT(UI_Touch)
    // Some finger is held on the area.
    bool IsTouching() const { return !_pointers.empty(); }
    bool IsPressedBy(int pointerId) const {
        return std::find(_pointers.begin(), _pointers.end(), pointerId) != _pointers.end();
    }

    void OnPointerDown(const PointerEvent& e) override {
        if (!IsPressedBy(e.pointerId)) _pointers.push_back(e.pointerId);
    }
    void OnPointerUp(const PointerEvent& e) override { std::erase(_pointers, e.pointerId); }
    void OnDisable() override { _pointers.clear(); }

private:
    std::vector<int> _pointers;  // in the order they went down
};

}  // namespace isle
