#pragma once
// Base of the island's resource sources (trees, crates, single breakable
// blocks): they take damage from tools and arrows, break into pickups and,
// after `_restoreDuration` seconds, come back at full health with a pop.
// Every hit taps the phone and plays the tool kind's hit sound, dead or not.
// The object carries the tag "Breakable" and a collider.

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"

namespace isle {

class Character;

class Breakable : public QVBehaviour {
public:
    static constexpr const char* TAG = "Breakable";

    BreakType _breakType = BreakType::Axe;
    float _health = 3;
    float _restoreDuration = 20;
    Ref<GameObject> _pickup;  // the pickup template a break throws out
    bool _isDead = false;
    int PickupCount = 1;      // pickups per spawn call; set before every tool blow

    BreakType GetBreakType() const { return _breakType; }
    float InitHealth() const { return _initHealth; }

    void VisitFields(FieldVisitor& v) override;
    // Records the full health and the scale to come back to, and joins the
    // world's BreakableRoster (leaving it when destroyed).
    void Awake() override;
    void OnDestroy() override;

    // The hit's tap and sound; subclasses then take the damage.
    virtual void Damage(float damage);
    // Keeps it for the player's figure while `keeper` lives: a tutorial step
    // waiting for it, which others must not end by breaking it first.
    void KeepForPlayer(GameObject& keeper);
    // Whether a blow or an arrow of `by` may break it: anyone's, unless it is
    // kept for the player; then only the player's figure's.
    bool MayBeBrokenBy(const Character* by) const;
    // Marks it dead and schedules its return on the round's map, so that it
    // fires while this object is inactive and dies with the map.
    void Kill();
    // Throws out PickupCount clones of _pickup at `position`, into the round's map.
    void SpawnPickup(const glm::vec3& position);
    // The come-back: from nothing to 1.2 times its size in 0.3 s, then back in 0.1 s.
    void Pop();

protected:
    virtual void Restore();
    void Punch();
    float _initHealth = 3;
    glm::vec3 _initScale{1};
    Ref<GameObject> _keptBy;
};

}  // namespace isle
