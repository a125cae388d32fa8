#pragma once
// An entrance for a UI widget: each time its object becomes active, the
// widget grows from `fromScale` to its full size with a small overshoot.
// Needs a RectTransform on the same object; game time, so a paused game
// holds the entrance too.

#include "foundation/QVBehaviour.h"

namespace isle {

class PopIn : public QVBehaviour {
    ISLE_COMPONENT(PopIn)
    float fromScale = 0.6f;
    float duration = 0.35f;  // seconds

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
};

}  // namespace isle
