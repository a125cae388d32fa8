#include "gathering/PickupRoster.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "gathering/Pickup.h"
#include "platform/bodies/PhysicsScene.h"

namespace isle {

void PickupRoster::Add(Pickup& pickup) {
    pickups_.push_back({&pickup, {}});
}

void PickupRoster::Remove(Pickup& pickup) {
    std::erase_if(pickups_, [&](const Entry& e) { return !e.pickup || e.pickup.get() == &pickup; });
}

bool PickupRoster::AnyGrabbableWithin(const glm::vec3& center, float radius) const {
    PhysicsScene* scene = pickups_.empty() ? nullptr : world_.FindSystem<PhysicsScene>();
    if (!scene) return false;  // no physics: nothing to overlap either
    const physics::PhysicsWorld& physics = scene->backend();
    // A little more than the reach: this only decides whether to look closer.
    const float reach = radius + 0.01f;
    for (Entry& e : pickups_) {
        const Pickup* p = e.pickup.get();
        if (!p || !p->CanGrab) continue;
        for (const Ref<Collider>& ref : e.colliders.Of(p->gameObject())) {
            const Collider* c = ref.get();
            // One out of the simulation is out of every query too.
            if (!c || !c->isActiveAndEnabled() || c->handle().IsNull()) continue;
            const glm::vec3 d = physics.ClosestPoint(c->handle(), center) - center;
            if (glm::dot(d, d) <= reach * reach) return true;
        }
    }
    return false;
}

}  // namespace isle
