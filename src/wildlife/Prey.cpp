#include "wildlife/Prey.h"

#include <glm/geometric.hpp>

#include "characters/Character.h"
#include "platform/core/World.h"

namespace isle {

Character* NearestCharacter(World& world, const glm::vec3& point, float range) {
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

}  // namespace isle
