#pragma once
// The rigid-body world the engine's physics components drive, over Bullet.
//
// How to use it
//   PhysicsWorld world;                                  // gravity (0, -9.81, 0)
//   BodyHandle body = world.CreateBody(DefaultBodyDesc());
//   ColliderDesc box = DefaultColliderDesc();
//   box.body = body;  box.userData = myComponentId;
//   world.CreateCollider(box);                           // a collider without body is static
//   each fixed step: world.Step(0.02f); read poses; handle world.Events().
//
// Contracts
//   - The world owns every body and collider; handles are index + generation,
//     a stale or null handle is harmless (see PhysicsTypes.h).
//   - Knows nothing of scene objects: a collider carries a 64-bit userData and a
//     layer, and both come back in queries and events.
//   - The caller owns time: Step(dt) runs exactly one step of dt seconds and
//     never reads a clock. Nothing calls back into user code but the test a
//     filtered query is handed, during that query; events of a step are a
//     vector read after Step, valid until the next Step.
//   - Deterministic: the same calls in the same order give bit-identical poses.
//   - Single-threaded: call from one thread only.
//   - Static colliders (no body) are the map: thousands of them are cheap while
//     they stay put. Statics never interact with other statics.
//   - Bullet sees one object per body: a body whose solid colliders sit on
//     several layers meets another collider when any of those layers meets its
//     layer. Queries still test every collider on its own layer.
//   - Bodies fall asleep after about 2 s nearly at rest (Bullet's thresholds).
//   - Fine every step: poses, velocities, forces, MovePosition, queries.
//     Not every step: SetKinematic, attaching/detaching/reshaping a body's
//     colliders, SetColliderLayer, SetTrigger. Each re-inserts the object into
//     Bullet (about 1 µs), which throws away its contact points, so resting
//     contacts restart. SetLayerCollision re-inserts every body: set-up only.
//
// Sections: world · stepping and events · bodies · colliders · queries.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/FunctionRef.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/ShapeGeometry.h"

namespace isle::physics {

class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = DefaultWorldSettings());
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // A moved-from world may only be destroyed or assigned to.
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    // ---- World ----
    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;
    // Layer pair on/off, symmetric. Re-inserts every body: call at set-up, not per step.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    const LayerMatrix& Layers() const;

    // ---- Stepping and events ----
    // One fixed step of `dt` seconds (> 0; the engine uses 0.02). Applies pending
    // MovePosition/MoveRotation, drag, forces and gravity, solves contacts, then
    // gathers the step's events. A bad dt logs a warning and steps nothing.
    // Bullet detects contacts before it integrates, so a step's events describe
    // the poses the step started from: an overlap reached by step n is reported
    // by step n + 1, never later.
    void Step(float dt);
    // Events of the last Step, in this order: trigger exits caused by disabling
    // or destroying a collider since the step before (in call order), then the
    // step's TriggerExit, TriggerEnter and CollisionEnter, each sorted by the
    // creation order of (a, b). Disabling or destroying a collider in a trigger
    // pair always yields that pair's TriggerExit; collisions only report enter,
    // and only when at least one side belongs to a dynamic (non-kinematic) body.
    // A collision lasts while Bullet keeps contact points for the pair, so a
    // resting body does not re-enter every few steps.
    const std::vector<ContactEvent>& Events() const;
    uint64_t StepCount() const;

    // ---- Bodies ----
    BodyHandle CreateBody(const BodyDesc& desc);
    // The body's colliders stay, as static colliders at their current world pose.
    void DestroyBody(BodyHandle body);
    bool IsValid(BodyHandle body) const;
    size_t BodyCount() const;

    // The pose is the body's origin (the owner's transform), not its centre of mass.
    glm::vec3 Position(BodyHandle body) const;
    glm::quat Rotation(BodyHandle body) const;
    glm::vec3 WorldCenterOfMass(BodyHandle body) const;
    // Teleports: no velocity from the jump, bounds refreshed at once, and the
    // body's contact points dropped (the next Step finds its contacts afresh),
    // which wakes what touched it. A body teleported every step has no
    // warm-started contacts, so a stack on it sags by millimetres: move it by
    // velocity, or make it kinematic and MovePosition it.
    void SetPose(BodyHandle body, glm::vec3 position, glm::quat rotation);
    void SetPosition(BodyHandle body, glm::vec3 position);
    void SetRotation(BodyHandle body, glm::quat rotation);
    // Target for the next Step. Kinematic bodies sweep there and push what they
    // meet (their velocity follows from the move); dynamic bodies teleport there
    // (as SetPose) at the start of the Step.
    void MovePosition(BodyHandle body, glm::vec3 position);
    void MoveRotation(BodyHandle body, glm::quat rotation);

    // Velocity of the centre of mass, m/s. Setting wakes the body; ignored for
    // kinematic bodies and on frozen axes.
    glm::vec3 Velocity(BodyHandle body) const;
    void SetVelocity(BodyHandle body, glm::vec3 velocity);
    // rad/s, world axes.
    glm::vec3 AngularVelocity(BodyHandle body) const;
    void SetAngularVelocity(BodyHandle body, glm::vec3 angularVelocity);
    glm::vec3 PointVelocity(BodyHandle body, glm::vec3 worldPoint) const;

    float Mass(BodyHandle body) const;
    void SetMass(BodyHandle body, float mass);
    float Drag(BodyHandle body) const;
    void SetDrag(BodyHandle body, float drag);
    float AngularDrag(BodyHandle body) const;
    void SetAngularDrag(BodyHandle body, float angularDrag);
    bool UseGravity(BodyHandle body) const;
    void SetUseGravity(BodyHandle body, bool useGravity);
    bool IsKinematic(BodyHandle body) const;
    void SetKinematic(BodyHandle body, bool kinematic);
    AxisLocks FreezePosition(BodyHandle body) const;
    void SetFreezePosition(BodyHandle body, AxisLocks locks);
    AxisLocks FreezeRotation(BodyHandle body) const;
    void SetFreezeRotation(BodyHandle body, AxisLocks locks);
    bool ContinuousCollision(BodyHandle body) const;
    void SetContinuousCollision(BodyHandle body, bool on);

    // Forces act at the centre of mass unless given a point. All wake the body;
    // kinematic bodies ignore them.
    void AddForce(BodyHandle body, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyHandle body, glm::vec3 force, glm::vec3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(BodyHandle body, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // A push of `force` along the line from the centre (lowered by
    // `upwardsModifier` metres, which tilts the push upwards) to the centre of
    // mass. The strength falls off linearly with the distance from `center` to
    // the body's closest collider point: full at 0, none at `radius` and beyond.
    // radius 0 means no falloff.
    void AddExplosionForce(BodyHandle body, float force, glm::vec3 center, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until touched, pushed or woken.
    bool IsSleeping(BodyHandle body) const;
    void Sleep(BodyHandle body);
    void WakeUp(BodyHandle body);

    // ---- Colliders ----
    ColliderHandle CreateCollider(const ColliderDesc& desc);
    void DestroyCollider(ColliderHandle collider);
    bool IsValid(ColliderHandle collider) const;
    size_t ColliderCount() const;

    // Disabled: out of the world, invisible to queries and contacts; kept with its settings.
    void SetColliderEnabled(ColliderHandle collider, bool enabled);
    bool IsColliderEnabled(ColliderHandle collider) const;
    // Its place in creation order, the order OverlapSphere lists what it finds
    // in: a caller that sifts colliders itself can list them the same way.
    uint64_t CreationOrder(ColliderHandle collider) const;
    void SetTrigger(ColliderHandle collider, bool isTrigger);
    bool IsTrigger(ColliderHandle collider) const;
    void SetFriction(ColliderHandle collider, float friction);
    float Friction(ColliderHandle collider) const;
    void SetBounciness(ColliderHandle collider, float bounciness);
    float Bounciness(ColliderHandle collider) const;
    void SetColliderLayer(ColliderHandle collider, int layer);
    int ColliderLayer(ColliderHandle collider) const;
    void SetUserData(ColliderHandle collider, uint64_t userData);
    uint64_t UserData(ColliderHandle collider) const;
    void SetColliderShape(ColliderHandle collider, const ColliderShape& shape);
    ColliderShape Shape(ColliderHandle collider) const;

    // Null if static.
    BodyHandle ColliderBody(ColliderHandle collider) const;
    // Moves the collider onto `body` with its frame at the given local pose, or,
    // with a null body, makes it static with its frame at that world pose.
    void AttachCollider(ColliderHandle collider, BodyHandle body, glm::vec3 position, glm::quat rotation);
    // Moves a static collider's frame (rare: a trigger on a moving prop).
    void SetStaticPose(ColliderHandle collider, glm::vec3 position, glm::quat rotation);
    // Moves an attached collider's frame relative to its body.
    void SetLocalPose(ColliderHandle collider, glm::vec3 position, glm::quat rotation);
    // The collider's shape as it stands in the world now.
    WorldShape ColliderWorldShape(ColliderHandle collider) const;
    // The point of the collider nearest to `point` (`point` itself when inside).
    glm::vec3 ClosestPoint(ColliderHandle collider, glm::vec3 point) const;

    // ---- Queries ----
    // Every query sees enabled colliders, triggers included, whose layer is in `layerMask`.
    static constexpr float kMaxRayDistance = 1.0e5f;

    // Colliders that touch the solid sphere, in ascending creation order.
    std::vector<ColliderHandle> OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask = kAllLayers) const;
    // The same into `out` (cleared first), to reuse its storage.
    void OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask, std::vector<ColliderHandle>& out) const;
    bool CheckSphere(glm::vec3 center, float radius, uint32_t layerMask = kAllLayers) const;
    // The filtered forms, for a caller that wants one collider of those the
    // sphere touches, not the list: `accept` is asked about colliders that
    // touch (with their userData) and must not change the world.
    using ColliderTest = FunctionRef<bool(ColliderHandle, uint64_t userData)>;
    // Whether one that touches passes `accept`; the walk stops at the first
    // that does, so `accept` is asked in no set order and not about them all.
    bool AnySphere(glm::vec3 center, float radius, uint32_t layerMask, ColliderTest accept) const;
    // The first in creation order of those that touch and pass `accept` (the
    // one a walk over OverlapSphere's list would stop at), or a null handle.
    ColliderHandle FirstSphere(glm::vec3 center, float radius, uint32_t layerMask, ColliderTest accept) const;
    // Nearest hit along the ray within maxDistance (capped at kMaxRayDistance);
    // ties go to the collider created first. Colliders containing the origin are
    // not hit. `direction` need not be unit length but must not be zero.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace isle::physics
