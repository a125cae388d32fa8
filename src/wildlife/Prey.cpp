#include "wildlife/Prey.h"

#include <glm/geometric.hpp>

#include "characters/Character.h"
#include "characters/CharacterRoster.h"
#include "platform/core/World.h"

namespace isle {
namespace {

// The search in hierarchy order, which settles a tie.
Character* NearestInHierarchy(World& world, const glm::vec3& point, float range) {
    Character* nearest = nullptr;
    float best = range;
    for (GameObject* root : world.RootObjects())
        for (Character* c : root->GetComponentsInChildren<Character>()) {
            if (!c->isActiveAndEnabled()) continue;
            float d = glm::distance(point, c->transform().position());
            if (d < best) {
                nearest = c;
                best = d;
            }
        }
    return nearest;
}

}  // namespace

Character* NearestCharacter(World& world, const glm::vec3& point, float range) {
    // The roster holds every character that can count (an active one has
    // woken), in another order than the hierarchy's: a single nearest one is
    // the answer, and only a tie needs the walk over every object.
    Character* nearest = nullptr;
    float best = range;
    bool tie = false;
    CharacterRoster::Of(world).ForEach([&](Character& c) {
        if (!c.isActiveAndEnabled()) return;
        float d = glm::distance(point, c.transform().position());
        if (d < best) {
            nearest = &c;
            best = d;
            tie = false;
        } else if (nearest && d == best) {
            tie = true;
        }
    });
    return tie ? NearestInHierarchy(world, point, range) : nearest;
}

}  // namespace isle
