#pragma once
// The breakables of a world, kept so that a bot looking for something to
// break walks a few dozen resource sources instead of asking the physics for
// every shape in a wide sphere (thousands of ground blocks, of which only
// those few carry a Breakable).
//
// A breakable joins when it wakes and leaves when it is destroyed. Whether it
// counts is asked at each search, of its colliders as the simulation holds
// them: a broken block (its object inactive), a hidden map's sources and a
// disabled collider are out of the simulation, so out of the search too, and
// back in as soon as they return. The roster holds Refs, so a breakable gone
// by other means reads as absent.

#include <vector>

#include <glm/vec3.hpp>

#include "gathering/ObjectColliders.h"
#include "platform/bodies/Collider.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace isle {

class Breakable;

class BreakableRoster : public WorldSystem {
public:
    explicit BreakableRoster(World& world) : world_(world) {}
    static BreakableRoster& Of(World& world) { return world.GetOrCreateSystem<BreakableRoster>(); }

    void Add(Breakable& breakable);
    void Remove(Breakable& breakable);

    struct Found {
        Breakable* breakable;
        Collider* collider;
    };
    // What the physics' overlap query of the solid sphere would give, kept to
    // the colliders on a breakable's own object: each such collider in the
    // simulation whose shape reaches into the sphere, with its breakable, in
    // the order the query lists them (the colliders' creation order). Into
    // `out`, cleared first.
    void Within(const glm::vec3& center, float radius, std::vector<Found>& out) const;

    size_t size() const { return breakables_.size(); }

private:
    struct Entry {
        Ref<Breakable> breakable;
        ObjectColliders colliders;  // those on its object
    };
    World& world_;
    mutable std::vector<Entry> breakables_;
    mutable std::vector<std::pair<uint64_t, Found>> sorting_;  // Within's, kept for its storage
};

}  // namespace isle
