#pragma once
// A collectable resource lying on the island: a small physical object (rigid
// body and collider on its root, tag "Pickup") that a breakable throws out
// when it breaks. It cannot be grabbed for its first half second, and it
// removes itself after 20 s unless an inventory grabs it first.

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/Routine.h"

namespace isle {

class Pickup : public QVBehaviour {
    ISLE_COMPONENT(Pickup)
    static constexpr const char* TAG = "Pickup";
    static constexpr float GRAB_DELAY = 0.5f;
    static constexpr float LIFETIME = 20;

    BlockType _blockType = BlockType::Wood;  // what one grab credits
    float _forcePower = 5;                   // the spawn impulse's strength
    bool CanGrab = false;

    BlockType _BlockType() const { return _blockType; }

    void VisitFields(FieldVisitor& v) override;
    // Joins the world's PickupRoster (and leaves it when destroyed).
    void Awake() override;
    void OnDestroy() override;
    // Throws the pickup out sideways and up, and schedules its grab window and removal.
    void Start() override;

    // Scales the spawn impulse; only before the pickup starts (its spawner calls it right after cloning).
    void SetForce(float factor) { _forcePower *= factor; }
    // Takes the pickup out of the simulation and flies it to `position`
    // over `duration` seconds; it is destroyed on arrival.
    void Grab(float duration, const glm::vec3& position);
    void Delete();

private:
    RoutineId _deleteCall = 0;
};

}  // namespace isle
