#include "gathering/BreakableRoster.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "gathering/Breakable.h"
#include "platform/bodies/PhysicsScene.h"

namespace isle {

void BreakableRoster::Add(Breakable& breakable) {
    breakables_.push_back({&breakable, {}});
}

void BreakableRoster::Remove(Breakable& breakable) {
    std::erase_if(breakables_, [&](const Entry& e) { return !e.breakable || e.breakable.get() == &breakable; });
}

void BreakableRoster::Within(const glm::vec3& center, float radius, std::vector<Found>& out) const {
    out.clear();
    PhysicsScene* scene = breakables_.empty() ? nullptr : world_.FindSystem<PhysicsScene>();
    if (!scene) return;  // no physics: the query would find nothing either
    // The query's own refusal: nothing for a centre or radius it would not take.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z) || !std::isfinite(radius) ||
        radius < 0)
        return;
    const physics::PhysicsWorld& physics = scene->backend();
    sorting_.clear();
    for (Entry& e : breakables_) {
        Breakable* b = e.breakable.get();
        if (!b) continue;
        for (const Ref<Collider>& ref : e.colliders.Of(b->gameObject())) {
            Collider* c = ref.get();
            // Enabled as the simulation sees it, which is what the query sees:
            // a collider never yet in the simulation has no handle.
            if (!c || c->handle().IsNull() || !physics.IsColliderEnabled(c->handle())) continue;
            // The query's test: the shape's nearest point within the radius.
            const glm::vec3 d = physics.ClosestPoint(c->handle(), center) - center;
            if (glm::dot(d, d) <= radius * radius) sorting_.push_back({physics.CreationOrder(c->handle()), {b, c}});
        }
    }
    std::sort(sorting_.begin(), sorting_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(sorting_.size());
    for (const auto& [order, found] : sorting_) out.push_back(found);
}

}  // namespace isle
