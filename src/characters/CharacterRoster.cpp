/*
 * Holds the registered figures in joining order and answers a proximity question by measuring from
 * a point to the nearest spot on each usable collider of each figure's own object, stopping at the
 * first that qualifies.
 */
#include "characters/CharacterRoster.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "characters/Character.h"
#include "platform/bodies/PhysicsScene.h"

namespace isle {

void CharacterRoster::Add(Character& figure) { figures_.push_back({&figure, {}}); }

void CharacterRoster::Remove(Character& figure) {
    // Entries whose figure is already gone are swept out here too, and a figure added twice loses
    // both entries.
    std::erase_if(figures_, [&](const Entry& e) { return !e.figure || e.figure.get() == &figure; });
}

bool CharacterRoster::AnyFigureWithin(const glm::vec3& center, float radius, const Character* self) const {
    PhysicsScene* scene = figures_.empty() ? nullptr : world_.FindSystem<PhysicsScene>();
    if (!scene) return false;  // no physics: nothing to hit either
    const physics::PhysicsWorld& physics = scene->backend();
    for (Entry& e : figures_) {
        const Character* figure = e.figure.get();
        if (!figure) continue;
        for (const Ref<Collider>& ref : e.colliders.Of(figure->gameObject())) {
            const Collider* c = ref.get();
            // One out of the simulation is out of every query too.
            if (!c || !c->isActiveAndEnabled() || c->handle().IsNull()) continue;
            const glm::vec3 d = physics.ClosestPoint(c->handle(), center) - center;
            const float d2 = glm::dot(d, d);
            // Squared lengths spare a square root: with radius 2, a collider 1.5 away gives 2.25
            // <= 4 and counts.
            if (d2 <= radius * radius && (figure != self || d2 > 0)) return true;
        }
    }
    return false;
}

}  // namespace isle
