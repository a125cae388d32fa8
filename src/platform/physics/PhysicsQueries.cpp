// PhysicsWorld: sphere overlap, sphere check and ray cast. Bullet's broadphase
// finds candidates by bounds; the exact shape tests of ShapeGeometry decide.

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace isle::physics {

using namespace detail;

namespace {

// Calls fn(colliderIndex) for each collider an object stands for: a static
// or trigger object is one collider, a body its solid colliders.
template <class Fn>
bool ForEachCollider(const PhysicsWorld::Impl& w, const btCollisionObject* o, Fn&& fn) {
    const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
    if (o->getUserIndex2() != kBodyObject) return fn(index);
    for (uint32_t ci : w.bodies[index].solid) {
        if (!fn(ci)) return false;
    }
    return true;
}

// Candidates come from bounds; a sliver of slack keeps touching shapes in.
constexpr float kBoundsSlack = 0.01f;

bool InMask(const ColliderRec& c, uint32_t mask) { return (mask >> c.layer) & 1u; }

bool CheckQuerySphere(glm::vec3 center, float radius, const char* caller) {
    if (IsFinite(center) && std::isfinite(radius) && radius >= 0.0f) return true;
    log::Warn(std::string("physics: ") + caller + ": centre and radius must be finite, radius >= 0; no result");
    return false;
}

}  // namespace

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                 std::vector<ColliderHandle>& out) const {
    out.clear();
    if (!CheckQuerySphere(center, radius, "OverlapSphere")) return;
    const Impl& w = *impl_;
    std::vector<std::pair<uint64_t, uint32_t>>& found = w.queryFound;  // (serial, slot)
    found.clear();
    const btVector3 extent(radius + kBoundsSlack, radius + kBoundsSlack, radius + kBoundsSlack);
    w.ForEachLeafIn(btDbvtVolume::FromMM(ToBt(center) - extent, ToBt(center) + extent), [&](const btBroadphaseProxy* proxy) {
        return ForEachCollider(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](uint32_t ci) {
            const ColliderRec& c = w.colliders[ci];
            if (InMask(c, layerMask) && SphereOverlaps(w.PlacedShape(ci), center, radius)) found.emplace_back(c.serial, ci);
            return true;
        });
    });
    std::sort(found.begin(), found.end());
    out.reserve(found.size());
    for (const auto& [serial, ci] : found) out.push_back(w.ColliderHandleOf(ci));
}

std::vector<ColliderHandle> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask) const {
    std::vector<ColliderHandle> out;
    OverlapSphere(center, radius, layerMask, out);
    return out;
}

bool PhysicsWorld::CheckSphere(glm::vec3 center, float radius, uint32_t layerMask) const {
    if (!CheckQuerySphere(center, radius, "CheckSphere")) return false;
    // One walk less in the build: the answer is the same in any order.
    return AnySphere(center, radius, layerMask, [](ColliderHandle, uint64_t) { return true; });
}

bool PhysicsWorld::AnySphere(glm::vec3 center, float radius, uint32_t layerMask, ColliderTest accept) const {
    if (!CheckQuerySphere(center, radius, "AnySphere")) return false;
    const Impl& w = *impl_;
    const btVector3 extent(radius + kBoundsSlack, radius + kBoundsSlack, radius + kBoundsSlack);
    auto misses = [&](uint32_t ci) {
        const ColliderRec& c = w.colliders[ci];
        return !(InMask(c, layerMask) && SphereOverlaps(w.PlacedShape(ci), center, radius) &&
                 accept(w.ColliderHandleOf(ci), c.userData));
    };
    // Most probes find a map block (the ground under a figure, a built cell):
    // the grid's few cells answer them. The answer hangs on no order, so
    // where the grid finds none, the broadphase's walk looks at the rest and
    // passes over the filed statics: a shape that meets the sphere has bounds
    // that meet the query's, and the grid has put every such one to the test.
    // A wide probe would visit more of the grid's cells than the walk visits
    // tree nodes: it is left to the walk alone.
    const bool gridFirst = radius <= 2.0f;
    const glm::vec3 gridExtent(radius + kBoundsSlack);
    if (gridFirst && !w.staticGrid.ForEachMeeting(center - gridExtent, center + gridExtent, misses)) return true;
    return !w.ForEachLeafIn(btDbvtVolume::FromMM(ToBt(center) - extent, ToBt(center) + extent), [&](const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (gridFirst && object->getUserIndex2() != kBodyObject && w.colliders[object->getUserIndex()].inGrid)
            return true;
        return ForEachCollider(w, object, misses);
    }, /*fixedFirst=*/true);
}

ColliderHandle PhysicsWorld::FirstSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                         ColliderTest accept) const {
    if (!CheckQuerySphere(center, radius, "FirstSphere")) return {};
    const Impl& w = *impl_;
    const btVector3 extent(radius + kBoundsSlack, radius + kBoundsSlack, radius + kBoundsSlack);
    uint32_t best = kNone;
    uint64_t bestSerial = 0;
    // The walk sees every candidate, but one created after the best so far is
    // passed over before its shape is tested.
    w.ForEachLeafIn(btDbvtVolume::FromMM(ToBt(center) - extent, ToBt(center) + extent), [&](const btBroadphaseProxy* proxy) {
        return ForEachCollider(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](uint32_t ci) {
            const ColliderRec& c = w.colliders[ci];
            if (best != kNone && c.serial > bestSerial) return true;
            if (InMask(c, layerMask) && SphereOverlaps(w.PlacedShape(ci), center, radius) &&
                accept(w.ColliderHandleOf(ci), c.userData)) {
                best = ci;
                bestSerial = c.serial;
            }
            return true;
        });
    });
    return best == kNone ? ColliderHandle{} : w.ColliderHandleOf(best);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t layerMask) const {
    const float length = glm::length(direction);
    if (!IsFinite(origin) || !IsFinite(direction) || !(length > 1e-12f) || std::isnan(maxDistance)) {
        log::Warn("physics: Raycast: origin and direction must be finite and the direction non-zero; no hit");
        return std::nullopt;
    }
    if (maxDistance <= 0.0f) return std::nullopt;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const glm::vec3 dir = direction / length;
    const Impl& w = *impl_;

    struct Ray : btBroadphaseRayCallback {
        const Impl* w;
        glm::vec3 origin;
        glm::vec3 dir;
        float reach;
        uint32_t mask;
        std::optional<RaycastHit> best;
        uint64_t bestSerial = 0;
        bool process(const btBroadphaseProxy* proxy) override {
            ForEachCollider(*w, static_cast<const btCollisionObject*>(proxy->m_clientObject), [this](uint32_t ci) {
                const ColliderRec& c = w->colliders[ci];
                if (!InMask(c, mask)) return true;
                const auto hit = RaycastShape(w->PlacedShape(ci), origin, dir, reach);
                if (!hit) return true;
                const bool nearer = !best || hit->distance < best->distance ||
                                    (hit->distance == best->distance && c.serial < bestSerial);
                if (nearer) {
                    best = RaycastHit{w->ColliderHandleOf(ci), c.userData, origin + dir * hit->distance,
                                      hit->normal, hit->distance};
                    bestSerial = c.serial;
                }
                return true;
            });
            return true;
        }
    } ray;
    ray.w = &w;
    ray.origin = origin;
    ray.dir = dir;
    ray.reach = reach;
    ray.mask = layerMask;
    for (int i = 0; i < 3; ++i) {
        ray.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0.0f;
    }
    // Bounds are tight for statics: reach a little further so that a face at
    // exactly maxDistance is still a candidate; the exact test applies the limit.
    const float broadReach = reach + kBoundsSlack;
    ray.m_lambda_max = broadReach;
    const_cast<btDbvtBroadphase&>(w.broadphase).rayTest(ToBt(origin), ToBt(origin + dir * broadReach), ray);
    return ray.best;
}

}  // namespace isle::physics
