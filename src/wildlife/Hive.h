#pragma once
// A hive hanging in a tree, held in place by its kinematic body. An arrow
// touching it, or the first hit on its tree (Tree calls Fall), lets it drop.
// The first collision after that bursts it: the intact model gives way to
// the pre-broken pieces, which fly apart, shrink and vanish, and `beesNb`
// bees are cloned around it into the round's map. A burst hive stays where
// it burst, emptied, for the rest of the round.
//
// Content: the hive's solid collider belongs on `normalModel`, so that it
// goes when the intact model is hidden; each piece under `fracModel` carries
// its own rigid body and collider.

#include "foundation/QVBehaviour.h"

namespace isle {

class Rigidbody;

class Hive : public QVBehaviour {
    ISLE_COMPONENT(Hive)
    static constexpr float EXPLOSION_FORCE = 100;  // continuous force, one physics step
    static constexpr float EXPLOSION_RADIUS = 10;
    static constexpr float PIECE_SCALE = 0.1f;     // pieces shrink to this, then go
    static constexpr float PIECE_LIFETIME = 2;     // seconds

    Ref<GameObject> beeTemplate;  // cloned for each bee, with its own rotation
    Ref<Rigidbody> rb;            // kinematic until the hive falls
    Ref<GameObject> normalModel;  // the intact hive, shown until the burst
    Ref<GameObject> fracModel;    // the pieces, hidden until the burst
    int beesNb = 5;

    void VisitFields(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    // Releases the hive to gravity; only the first call does anything.
    void Fall();
    bool fallen() const { return _fallen; }
    bool burst() const { return _beesSpawned; }

private:
    void Burst();
    bool _fallen = false;
    bool _beesSpawned = false;
};

}  // namespace isle
