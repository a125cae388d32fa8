#pragma once
// Binds the physics backend to the scene: one per world, made on first use.
// Before each physics step it pushes moved transforms into the simulation;
// after it, it writes bodies' poses back onto their transforms and delivers
// trigger and collision callbacks to the components of the colliders'
// objects (and of their bodies' objects when those differ).
//
// Queries see enabled colliders, triggers included, on the layers of `mask`,
// and return them in creation order.

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/FunctionRef.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace isle {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

class PhysicsScene : public WorldSystem {
public:
    explicit PhysicsScene(World&) {}
    static PhysicsScene& Of(World& world) { return world.GetOrCreateSystem<PhysicsScene>(); }

    physics::PhysicsWorld& backend() { return backend_; }

    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         uint32_t mask = physics::kAllLayers) const;
    bool CheckSphere(const glm::vec3& center, float radius, uint32_t mask = physics::kAllLayers) const;
    // For a caller that wants one of the colliders OverlapSphere would list,
    // not the list: `accept` is asked about colliders in the sphere and must
    // not change the world. AnyOverlap stops at the first that passes, so it
    // asks in no set order; FirstOverlap gives the one that passes and comes
    // first in OverlapSphere's order, or null.
    using ColliderTest = FunctionRef<bool(Collider&)>;
    bool AnyOverlap(const glm::vec3& center, float radius, ColliderTest accept,
                    uint32_t mask = physics::kAllLayers) const;
    Collider* FirstOverlap(const glm::vec3& center, float radius, ColliderTest accept,
                           uint32_t mask = physics::kAllLayers) const;
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      uint32_t mask = physics::kAllLayers) const;
    void SetLayerCollision(int a, int b, bool collide) { backend_.SetLayerCollision(a, b, collide); }

    void PhysicsStep(float dt) override;

    // Used by the components.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    // The collider's pose, layer or body may have changed outside a step: look at it before the next.
    void Recheck(const Collider& c);
    Collider* ColliderAt(uint64_t slot) const;

private:
    template <class T>
    static bool TakeMovedPose(const Transform& t, T& seen, glm::vec3& p, glm::quat& q);
    template <class T>
    static void RememberPose(const Transform& t, T& seen);
    void PushTransforms();
    void PushCollider(Collider& c);
    void PullTransforms();
    void Deliver(const physics::ContactEvent& e);

    // What a collider's object showed when last looked at, packed so that the
    // step's check of thousands of map blocks reads little memory: while the
    // transform's world version and the layer are as seen, the collider has
    // nothing to tell the backend.
    struct Seen {
        const GameObject* object = nullptr;  // null: a free slot
        uint32_t version = 0;                // 0: look at the collider
        int layer = -1;
    };

    physics::PhysicsWorld backend_;
    std::vector<Ref<Collider>> colliders_;  // by slot index
    std::vector<Seen> seen_;                // by slot index
    std::vector<uint32_t> generations_;     // by slot index
    std::vector<uint32_t> freeSlots_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<physics::ContactEvent> events_;           // the step's, kept for their storage
    mutable std::vector<physics::ColliderHandle> found_;  // OverlapSphere's, kept for its storage
};

}  // namespace isle
