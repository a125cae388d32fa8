#pragma once
// A bee out of a burst hive. At start it picks its prey once: the nearest
// character within PREY_RANGE. It hovers for a random moment, then flies
// straight at the prey and stings the first character it touches with a
// small knockback, dying on impact. It lives at most LIFETIME seconds; a bee
// with no prey in range shrinks away at once.
//
// Its object carries a rigid body without gravity and a trigger collider
// (the sting's contact); the bee steers the body itself.

#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class Rigidbody;

class Bee : public QVBehaviour {
    ISLE_COMPONENT(Bee)
    static constexpr float PREY_RANGE = 15;
    static constexpr float MAX_WAIT = 1.5f;  // seconds before it sets off, drawn from 0
    static constexpr float LIFETIME = 5;
    static constexpr float SHRINK_SCALE = 0.1f, SHRINK_DURATION = 0.5f;  // with no prey
    static constexpr float STING_PUSH = 8, STING_LIFT = 2;
    static constexpr float KNOCKBACK_DURATION = 0.5f;

    Ref<Rigidbody> _rb;
    float _speedRun = 12;    // units per second
    Ref<Character> target;   // chosen once at start; never changed

    void VisitFields(FieldVisitor& v) override { v("speedRun", _speedRun); }
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    // Picks the prey, or shrinks the bee away when there is none.
    void ChoseTarget();
    void Die();
    bool attacking() const { return _attack; }

private:
    bool _attack = false;
};

}  // namespace isle
