#pragma once
// The aim indicator's look: a flat arrow lying on the ground under the figure.
// ShootController sizes the indicator's rect (its width is the aim length,
// its height the arrow's breadth, in UI units) and turns it so that its local
// x points along the aim, y to the left of it and z down. This component
// lays out the two pieces that draw it from that rect every frame: a shaft
// stretched along the length and a head of fixed proportions at its tip, so
// the point never squashes however short the aim.

#include "foundation/QVBehaviour.h"

namespace isle {

class AimIndicator : public QVBehaviour {
    ISLE_COMPONENT(AimIndicator)
    Ref<GameObject> shaft;  // a unit box, stretched along x
    Ref<GameObject> head;   // a unit wedge pointing along +x
    float unitsPerMetre = 150;
    float thickness = 0.03f;        // metres
    float shaftBreadth = 0.45f;     // of the rect's height
    float headLength = 0.9f;        // of the rect's height, at most the whole length

    void VisitFields(FieldVisitor& v) override;
    void LateUpdate() override { Layout(); }
    // Places the shaft and the head after the rect (done every frame; public for tests).
    void Layout();
};

}  // namespace isle
