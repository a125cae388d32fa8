#pragma once
// A bird perched in a tree. When the tree is first struck it calls FlyAway:
// the bird leaves the tree for the map's root (so felling the tree does not
// take it along), turns towards its flight and flies to flyPos over 5 s,
// flapping, then is gone. flyPos is a scene object outside the moving part;
// its local rotation angles are the flight's end orientation in the world.

#include "foundation/QVBehaviour.h"

namespace isle {

class Animator;

class Bird : public QVBehaviour {
    ISLE_COMPONENT(Bird)
    static constexpr float TURN_DURATION = 0.5f;
    static constexpr float FLIGHT_DURATION = 5.0f;

    Ref<GameObject> flyPos;  // the flight's destination
    // Found at start: the first animator on the bird or below it, and the
    // part that moves, the animator object's parent.
    Ref<Animator> _animator;
    Ref<GameObject> _model;

    void VisitFields(FieldVisitor& v) override { v("flyPos", flyPos); }
    void Start() override;
    // Leaves at once. Without flyPos it hovers where it is for the flight's
    // length, then goes; without a model it simply goes.
    void FlyAway();
    bool flying() const { return _flying; }

private:
    bool _flying = false;
};

}  // namespace isle
