#pragma once
// Removes its object `_delay` seconds of game time after the object first
// becomes active (effects, debris). Destroying the object earlier drops the
// pending removal with it.

#include "foundation/QVBehaviour.h"

namespace isle {

class AutoDestroy : public QVBehaviour {
    ISLE_COMPONENT(AutoDestroy)
    float _delay = 5;  // seconds

    void VisitFields(FieldVisitor& v) override { v("delay", _delay); }
    void Start() override;
    // Destroys the object (at the end of the frame).
    void Delete();
};

}  // namespace isle
