#include "gathering/PickupRoster.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "gathering/Pickup.h"
#include "platform/bodies/Collider.h"

namespace isle {

void PickupRoster::Add(Pickup& pickup) { pickups_.emplace_back(&pickup); }

void PickupRoster::Remove(Pickup& pickup) {
    std::erase_if(pickups_, [&](const Ref<Pickup>& p) { return !p || p.get() == &pickup; });
}

bool PickupRoster::AnyGrabbableWithin(const glm::vec3& center, float radius) const {
    // A little more than the reach: this only decides whether to look closer.
    const float reach = radius + 0.01f;
    for (const Ref<Pickup>& ref : pickups_) {
        const Pickup* p = ref.get();
        if (!p || !p->CanGrab) continue;
        for (const auto& component : p->gameObject().components()) {
            const auto* c = dynamic_cast<const Collider*>(component.get());
            if (!c) continue;
            const glm::vec3 d = c->ClosestPoint(center) - center;
            if (glm::dot(d, d) <= reach * reach) return true;
        }
    }
    return false;
}

}  // namespace isle
