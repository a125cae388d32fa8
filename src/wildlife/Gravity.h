#pragma once
// Extra downward pull on a rigid body, every physics step, on top of the
// world's gravity: heavier-feeling debris and pickups.

#include "foundation/QVBehaviour.h"

namespace isle {

class Rigidbody;

class Gravity : public QVBehaviour {
    ISLE_COMPONENT(Gravity)
    float force = 0;    // newtons, continuous (applied over each step)
    Ref<Rigidbody> rb;  // the body on the same object, found at start

    void VisitFields(FieldVisitor& v) override { v("force", force); }
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace isle
