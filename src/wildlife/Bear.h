#pragma once
// A bear: it ambles between its roaming points with pauses between walks.
// An arrow that touches it makes it angry: it is shoved by the arrow, picks the
// nearest character within PREY_RANGE and charges it, knocking back whoever it
// runs into, and chooses again every second. It calms down when a choice finds
// nobody, then roams again. Bears take no damage and never die.
//
// The roaming points are the direct children of `roamingParent` (when unset,
// of the bear's own child "Points"), taken at start and moved into the round's
// map so that they stay put while the bear walks. With fewer than two points
// the bear stays where it stands.
//
// Its object carries the Bear animator, a rigid body and a solid collider,
// which meets characters and receives the arrows' trigger contacts.

#include <vector>

#include "foundation/QVBehaviour.h"

namespace isle {

class Animator;
class Character;
class Rigidbody;

class Bear : public QVBehaviour {
    ISLE_COMPONENT(Bear)
    static constexpr float PREY_RANGE = 10;
    static constexpr float CHOICE_INTERVAL = 1;      // seconds between prey choices
    static constexpr float STUN_DURATION = 1;        // no charge for this long after a ram
    static constexpr float MIN_PAUSE = 1, MAX_PAUSE = 6;  // between walks
    static constexpr float TURN_DURATION = 0.35f;
    static constexpr float ARROW_PUSH = 200, ARROW_LIFT = 25;  // continuous force, one step
    static constexpr float RAM_PUSH = 10, RAM_LIFT = 5;
    static constexpr float KNOCKBACK_DURATION = 0.5f;

    Ref<GameObject> roamingParent;
    std::vector<Ref<GameObject>> roamingPoints;
    float _travelTime = 2;  // seconds of walking per unit of distance
    float _speedRun = 3;    // current charge speed; 0 while stunned

    Ref<Character> target;  // the prey; kept until a nearer one shows up or it is destroyed
    Ref<GameObject> _lastPos;  // the roaming point chosen last

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    // Starts the next walk, unless angry.
    void Roaming();
    // Picks the prey and schedules the next choice, or calms down.
    void ChoseTarget();
    void CalmDown();

    bool angry() const { return _angryMode; }
    bool walking() const { return _walking; }
    float speedRunBase() const { return _speedRunBase; }
    Rigidbody* rb() const { return _rb.get(); }

private:
    void Rest();
    void SchedulePause();
    std::vector<GameObject*> LivePoints() const;
    Ref<Animator> _animator;
    Ref<Rigidbody> _rb;
    bool _angryMode = false;
    bool _walking = false;
    float _speedRunBase = 3;
};

}  // namespace isle
