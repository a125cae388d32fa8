#pragma once
// A pressable button. Pointer input (and the autoplay driver) presses it
// through Click(); its handlers run only while it is interactable and its
// object is active, as a player would expect of a greyed-out or hidden button.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace isle {

class Button : public Component {
    ISLE_COMPONENT(Button)
    bool interactable = true;
    Event<> onClick;

    void VisitFields(FieldVisitor& v) override { v("interactable", interactable); }

    // Raises onClick; returns whether the press was accepted.
    bool Click();
};

}  // namespace isle
