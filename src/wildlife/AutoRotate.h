#pragma once
// Spins its object about its own vertical axis at a steady rate of game
// time, so it stops while the game is paused.

#include "foundation/QVBehaviour.h"

namespace isle {

class AutoRotate : public QVBehaviour {
    ISLE_COMPONENT(AutoRotate)
    float _speed = 100;  // degrees per second

    void VisitFields(FieldVisitor& v) override { v("speed", _speed); }
    void Update() override;
};

}  // namespace isle
