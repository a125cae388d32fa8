#pragma once
// Removes its object a fixed time after it first runs: what strike and
// upgrade effects carry, since each strike leaves a fresh one behind.

#include "platform/core/Component.h"

namespace isle {

class DestroyAfter : public Component {
    ISLE_COMPONENT(DestroyAfter)
    float seconds = 1;  // of game time, from the object's first frame

    void VisitFields(FieldVisitor& v) override { v("seconds", seconds); }
    void Start() override;
};

}  // namespace isle
