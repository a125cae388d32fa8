#pragma once
// The figures of a world, kept so that a figure about to strike can tell
// cheaply that no other figure is anywhere near before it asks the physics
// (a ray and a sphere every step, through the map's blocks) which one
// stands in front of it or underfoot, and so that a search for the nearest
// one (a bee choosing its prey, a bear its target) walks the handful of
// figures instead of every object in the scene.
//
// A figure joins when it wakes and leaves when it is destroyed; the roster
// holds Refs, so one gone by other means reads as absent.

#include <vector>

#include <glm/vec3.hpp>

#include "gathering/ObjectColliders.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace isle {

class Character;

class CharacterRoster : public WorldSystem {
public:
    explicit CharacterRoster(World& world) : world_(world) {}
    static CharacterRoster& Of(World& world) { return world.GetOrCreateSystem<CharacterRoster>(); }

    void Add(Character& figure);
    void Remove(Character& figure);

    // False only when no collider on a figure's own object comes within
    // `radius` of `center`, measured on the shapes as the simulation holds
    // them. For `self`, only a collider that `center` lies outside of
    // counts: a ray starting inside a shape never hits that shape.
    bool AnyFigureWithin(const glm::vec3& center, float radius, const Character* self) const;

    // Calls `f` with each figure still there, in the order they woke; whether
    // one counts (active and enabled) is for the caller to ask.
    template <class F>
    void ForEach(F&& f) const {
        for (const Entry& e : figures_)
            if (Character* c = e.figure.get()) f(*c);
    }

private:
    struct Entry {
        Ref<Character> figure;
        ObjectColliders colliders;  // those on its object
    };
    World& world_;
    mutable std::vector<Entry> figures_;
};

}  // namespace isle
