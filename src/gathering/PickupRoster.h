#pragma once
// The pickups of a world, kept so that an inventory can tell cheaply whether
// any grabbable one is within its reach before it asks the physics for
// everything there (the ground blocks around a figure are dozens of shapes,
// the pickups lying about a handful).
//
// A pickup joins when it wakes and leaves when it is destroyed; the roster
// holds Refs, so a pickup gone by other means reads as absent.

#include <vector>

#include <glm/vec3.hpp>

#include "gathering/ObjectColliders.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace isle {

class Pickup;

class PickupRoster : public WorldSystem {
public:
    explicit PickupRoster(World& world) : world_(world) {}
    static PickupRoster& Of(World& world) { return world.GetOrCreateSystem<PickupRoster>(); }

    void Add(Pickup& pickup);
    void Remove(Pickup& pickup);

    // False only when no pickup that can be grabbed has a collider touching
    // the solid sphere, measured as the physics' own overlap test measures.
    bool AnyGrabbableWithin(const glm::vec3& center, float radius) const;

private:
    struct Entry {
        Ref<Pickup> pickup;
        ObjectColliders colliders;  // those on its object
    };
    World& world_;
    mutable std::vector<Entry> pickups_;
};

}  // namespace isle
