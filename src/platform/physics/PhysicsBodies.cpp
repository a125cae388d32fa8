// PhysicsWorld: rigid bodies.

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

// Bullet treats a mass of zero as a static body, so zero must not reach it as the mass of a
// dynamic one. NaN and infinity fall back to 1 as well.
float CheckMass(float mass) {
    if (std::isfinite(mass) && mass > 0.0f) return mass;
    log::Warn("physics: body mass " + std::to_string(mass) + " must be finite and > 0; using 1");
    return 1.0f;
}

// Logs and refuses a non-finite argument.
bool RequireFinite(glm::vec3 v, const char* what) {
    if (IsFinite(v)) return true;
    log::Warn(std::string("physics: ") + what + " is not finite; ignored");
    return false;
}

// Zeroes the locked components: (3, 4, 5) with y locked becomes (3, 0, 5).
glm::vec3 Mask(glm::vec3 v, AxisLocks locks) {
    return glm::vec3(locks.x ? 0.0f : v.x, locks.y ? 0.0f : v.y, locks.z ? 0.0f : v.z);
}

}  // namespace

// Reuses the most recently freed slot before growing the array. A reused slot still holds its
// former body's values, so each setting, list and pending move is overwritten here; a field added
// to BodyRec needs the same care. The generation is not touched, because DestroyBody has already
// advanced it.
BodyHandle PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& w = *impl_;
    uint32_t bi;
    if (!w.freeBodies.empty()) {
        bi = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        bi = static_cast<uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodyRec& b = w.bodies[bi];
    b.alive = true;
    b.mass = CheckMass(desc.mass);
    b.drag = CheckNonNegative(desc.drag, 0.0f, "body drag");
    b.angularDrag = CheckNonNegative(desc.angularDrag, 0.05f, "body angular drag");
    b.useGravity = desc.useGravity;
    b.kinematic = desc.isKinematic;
    b.ccd = desc.continuousCollision;
    b.ccdWarned = false;
    b.freezePosition = desc.freezePosition;
    b.freezeRotation = desc.freezeRotation;
    b.colliders.clear();
    b.solid.clear();
    b.com = glm::vec3(0.0f);
    b.movePosition.reset();
    b.moveRotation.reset();

    // No colliders are attached yet, so the body starts with the shared empty shape and unit
    // inertia. The null argument means there is no motion state: Bullet's world transform is the
    // place to read and write the pose.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &w.emptyShape, btVector3(1.0f, 1.0f, 1.0f));
    b.rb = std::make_unique<btRigidBody>(info);
    // The user index carries the slot number, which leads from a Bullet object back to its record.
    b.rb->setUserIndex(static_cast<int>(bi));
    b.rb->setUserIndex2(kBodyObject);
    const glm::vec3 position = CheckVector(desc.position, glm::vec3(0.0f), "body position");
    const glm::quat rotation = CheckRotation(desc.rotation, "body rotation");
    // Bullet's transform is that of the centre of mass. With com at zero it coincides with the
    // body's origin, so the requested pose can be written unchanged.
    b.rb->setWorldTransform(ToBt(position, rotation));
    b.rb->setLinearVelocity(ToBt(Mask(CheckVector(desc.velocity, glm::vec3(0.0f), "body velocity"), b.freezePosition)));
    b.rb->setAngularVelocity(
        ToBt(Mask(CheckVector(desc.angularVelocity, glm::vec3(0.0f), "body angular velocity"), b.freezeRotation)));
    // Comes last because it works from the record and the Bullet body filled in above.
    w.RebuildBody(bi);
    ++w.liveBodies;
    return w.BodyHandleOf(bi);
}

// Works in a fixed order: the body leaves the Bullet world, its colliders are detached and
// inserted again on their own, and only then are the Bullet objects freed and the slot released
// for reuse.
void PhysicsWorld::DestroyBody(BodyHandle h) {
    Impl& w = *impl_;
    BodyRec* b = w.Body(h, "DestroyBody");
    if (!b) return;
    // The broadphase handle is set only while an object is in a Bullet world, so this skips a body
    // that was not added.
    if (b->rb->getBroadphaseHandle()) w.world.removeRigidBody(b->rb.get());
    // Its colliders stay where they are, as statics.
    const std::vector<uint32_t> attached = b->colliders;
    for (uint32_t ci : attached) {
        ColliderRec& c = w.colliders[ci];
        // The frame is read while the collider still refers to the body, then stored below as the
        // collider's own. Clearing c.body first would lose the pose it had through the body.
        const btTransform frame = w.ColliderFrame(ci);
        if (c.object && c.object->getBroadphaseHandle()) w.world.removeCollisionObject(c.object.get());
        c.inWorld = false;
        c.body = kNone;
        c.framePosition = ToGlm(frame.getOrigin());
        c.frameRotation = CheckRotation(ToGlm(frame.getRotation()), "collider rotation");
    }
    b->colliders.clear();
    b->solid.clear();
    // Runs as a second pass, over the copied list, once each collider is detached and the body's
    // own lists are empty.
    for (uint32_t ci : attached) w.Insert(ci);
    b->rb.reset();
    b->compound.reset();
    b->alive = false;
    // Handles to the destroyed body carry the old generation. On wrap-around the counter skips 0
    // and continues at 1.
    if (++b->generation == 0) b->generation = 1;
    w.freeBodies.push_back(h.index);
    --w.liveBodies;
}

bool PhysicsWorld::IsValid(BodyHandle h) const { return impl_->Body(h, nullptr) != nullptr; }

// Goes through BodyPose because Bullet's own transform sits at the centre of mass, which can
// differ from the body's origin. A handle that does not resolve gives the zero vector.
glm::vec3 PhysicsWorld::Position(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "Position");
    return b ? ToGlm(impl_->BodyPose(*b).getOrigin()) : glm::vec3(0.0f);
}

// The offset to the centre of mass does not affect orientation, so Bullet's value is returned as
// it is. The fallback is the identity, which callers can still rotate with.
glm::quat PhysicsWorld::Rotation(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "Rotation");
    return b ? ToGlm(b->rb->getOrientation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "WorldCenterOfMass");
    return b ? ToGlm(b->rb->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetPose(BodyHandle h, glm::vec3 position, glm::quat rotation) {
    BodyRec* b = impl_->Body(h, "SetPose");
    if (!b) return;
    // A position that fails the check is replaced by the current one, so the rotation part of the
    // call still takes effect.
    const glm::vec3 p = CheckVector(position, ToGlm(impl_->BodyPose(*b).getOrigin()), "body position");
    impl_->TeleportBody(*b, ToBt(p, CheckRotation(rotation, "body rotation")));
}

void PhysicsWorld::SetPosition(BodyHandle h, glm::vec3 position) {
    // Looked up here first so that a handle that does not resolve is handled under this method's
    // name and SetPose is not reached.
    if (!impl_->Body(h, "SetPosition")) return;
    SetPose(h, position, Rotation(h));
}

void PhysicsWorld::SetRotation(BodyHandle h, glm::quat rotation) {
    if (!impl_->Body(h, "SetRotation")) return;
    SetPose(h, Position(h), rotation);
}

// Only records a target; the pose is unchanged when this returns. A later call replaces a target
// still stored, and a non-finite one leaves the stored target as it was.
void PhysicsWorld::MovePosition(BodyHandle h, glm::vec3 position) {
    BodyRec* b = impl_->Body(h, "MovePosition");
    if (b && RequireFinite(position, "MovePosition target")) b->movePosition = position;
}

void PhysicsWorld::MoveRotation(BodyHandle h, glm::quat rotation) {
    BodyRec* b = impl_->Body(h, "MoveRotation");
    if (!b) return;
    // Unlike MovePosition, this does not skip a bad target: whatever CheckRotation returns is
    // stored.
    b->moveRotation = CheckRotation(rotation, "MoveRotation target");
}

glm::vec3 PhysicsWorld::Velocity(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "Velocity");
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyHandle h, glm::vec3 velocity) {
    BodyRec* b = impl_->Body(h, "SetVelocity");
    if (!b || b->kinematic) return;
    // The current velocity is the fallback for a bad argument, and locked axes are zeroed before
    // Bullet sees the result.
    const glm::vec3 v = CheckVector(velocity, ToGlm(b->rb->getLinearVelocity()), "body velocity");
    b->rb->setLinearVelocity(ToBt(Mask(v, b->freezePosition)));
    // Bullet does not move a sleeping body, so without the wake-up the new velocity would have no
    // visible effect.
    b->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "AngularVelocity");
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyHandle h, glm::vec3 angularVelocity) {
    BodyRec* b = impl_->Body(h, "SetAngularVelocity");
    if (!b || b->kinematic) return;
    const glm::vec3 w = CheckVector(angularVelocity, ToGlm(b->rb->getAngularVelocity()), "body angular velocity");
    b->rb->setAngularVelocity(ToBt(Mask(w, b->freezeRotation)));
    b->rb->activate(true);
}

glm::vec3 PhysicsWorld::PointVelocity(BodyHandle h, glm::vec3 worldPoint) const {
    const BodyRec* b = impl_->Body(h, "PointVelocity");
    if (!b) return glm::vec3(0.0f);
    // The arm runs from the centre of mass in world axes, despite the name of the Bullet call,
    // which returns v + w x rel. With v (1, 0, 0), spin (0, 2, 0) and an arm of (0, 0, 1) the
    // result is (3, 0, 0).
    const btVector3 rel = ToBt(worldPoint) - b->rb->getWorldTransform().getOrigin();
    return ToGlm(b->rb->getVelocityInLocalPoint(rel));
}

float PhysicsWorld::Mass(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "Mass");
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyHandle h, float mass) {
    BodyRec* b = impl_->Body(h, "SetMass");
    if (!b) return;
    b->mass = CheckMass(mass);
    // Setting the record alone would leave the Bullet body with its old mass.
    impl_->ApplyBodyFlags(*b);
    if (!b->kinematic) b->rb->activate(true);
}

float PhysicsWorld::Drag(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "Drag");
    return b ? b->drag : 0.0f;
}

void PhysicsWorld::SetDrag(BodyHandle h, float drag) {
    BodyRec* b = impl_->Body(h, "SetDrag");
    // Drag is kept in the record and not passed to the Bullet body here. A rejected value leaves
    // the old one in force.
    if (b) b->drag = CheckNonNegative(drag, b->drag, "body drag");
}

float PhysicsWorld::AngularDrag(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "AngularDrag");
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyHandle h, float angularDrag) {
    BodyRec* b = impl_->Body(h, "SetAngularDrag");
    if (b) b->angularDrag = CheckNonNegative(angularDrag, b->angularDrag, "body angular drag");
}

bool PhysicsWorld::UseGravity(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "UseGravity");
    return b && b->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyHandle h, bool useGravity) {
    BodyRec* b = impl_->Body(h, "SetUseGravity");
    // Setting the same value again returns early, so it does not wake a sleeping body.
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    impl_->ApplyBodyFlags(*b);
    if (!b->kinematic) b->rb->activate(true);
}

bool PhysicsWorld::IsKinematic(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "IsKinematic");
    return b && b->kinematic;
}

void PhysicsWorld::SetKinematic(BodyHandle h, bool kinematic) {
    BodyRec* b = impl_->Body(h, "SetKinematic");
    if (!b || b->kinematic == kinematic) return;
    b->kinematic = kinematic;
    // Bullet sorts bodies into static/kinematic/dynamic lists when they are
    // added, so the switch needs a re-insert.
    impl_->RebuildBody(h.index);
}

AxisLocks PhysicsWorld::FreezePosition(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "FreezePosition");
    return b ? b->freezePosition : AxisLocks{};
}

void PhysicsWorld::SetFreezePosition(BodyHandle h, AxisLocks locks) {
    BodyRec* b = impl_->Body(h, "SetFreezePosition");
    if (!b) return;
    b->freezePosition = locks;
    impl_->ApplyBodyFlags(*b);
    // Removes speed the body already has along a newly locked axis: (2, 3, 0) with y locked
    // becomes (2, 0, 0).
    b->rb->setLinearVelocity(ToBt(Mask(ToGlm(b->rb->getLinearVelocity()), locks)));
}

AxisLocks PhysicsWorld::FreezeRotation(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "FreezeRotation");
    return b ? b->freezeRotation : AxisLocks{};
}

void PhysicsWorld::SetFreezeRotation(BodyHandle h, AxisLocks locks) {
    BodyRec* b = impl_->Body(h, "SetFreezeRotation");
    if (!b) return;
    b->freezeRotation = locks;
    impl_->ApplyBodyFlags(*b);
    // Bullet's angular velocity is in world axes, so this mask removes spin about the world axes,
    // not the body's own.
    b->rb->setAngularVelocity(ToBt(Mask(ToGlm(b->rb->getAngularVelocity()), locks)));
}

bool PhysicsWorld::ContinuousCollision(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "ContinuousCollision");
    return b && b->ccd;
}

void PhysicsWorld::SetContinuousCollision(BodyHandle h, bool on) {
    BodyRec* b = impl_->Body(h, "SetContinuousCollision");
    if (!b) return;
    b->ccd = on;
    impl_->ApplyCcd(*b);
}

void PhysicsWorld::AddForce(BodyHandle h, glm::vec3 force, ForceMode mode) {
    BodyRec* b = impl_->Body(h, "AddForce");
    // The vector is checked before the kinematic test, so a non-finite force is logged for a
    // kinematic body too.
    if (!b || !RequireFinite(force, "AddForce vector") || b->kinematic) return;
    btRigidBody& rb = *b->rb;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        // Bullet divides by the mass when it integrates, so multiplying first cancels it: an
        // acceleration of 3 on a mass of 2 is a force of 6.
        case ForceMode::Acceleration: rb.applyCentralForce(f * b->mass); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        // Bullet's force and impulse calls apply the linear factor themselves, but
        // setLinearVelocity does not, so locked axes have to be filtered by hand.
        case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyHandle h, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    BodyRec* b = impl_->Body(h, "AddForceAtPosition");
    if (!b || !RequireFinite(force, "AddForceAtPosition force") ||
        !RequireFinite(worldPoint, "AddForceAtPosition point") || b->kinematic)
        return;
    btRigidBody& rb = *b->rb;
    const btVector3 f = ToBt(force);
    // Bullet takes the point as an arm from the centre of mass; a force whose line misses that
    // centre also adds spin.
    const btVector3 rel = ToBt(worldPoint) - rb.getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, rel); break;
        case ForceMode::Acceleration: rb.applyForce(f * b->mass, rel); break;
        case ForceMode::Impulse: rb.applyImpulse(f, rel); break;
        // Goes through an impulse rather than a direct velocity write, so the push also turns the
        // body. The mass factor makes the linear change equal to f.
        case ForceMode::VelocityChange: rb.applyImpulse(f * b->mass, rel); break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyHandle h, glm::vec3 torque, ForceMode mode) {
    BodyRec* b = impl_->Body(h, "AddTorque");
    if (!b || !RequireFinite(torque, "AddTorque vector") || b->kinematic) return;
    btRigidBody& rb = *b->rb;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration: world inertia times it.
            const btMatrix3x3& r = rb.getWorldTransform().getBasis();
            const btVector3 inertia = rb.getLocalInertia();
            // The inertia is diagonal only in the body's axes, so it is rotated into world axes
            // before use. For local inertia (1, 2, 3) and no rotation, an acceleration of (0, 4,
            // 0) needs a torque of (0, 8, 0).
            const btMatrix3x3 diag(inertia.x(), 0, 0, 0, inertia.y(), 0, 0, 0, inertia.z());
            rb.applyTorque((r * diag * r.transpose()) * t);
            break;
        }
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses the angular factor, so it is applied here to
            // respect frozen rotation.
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

// Strength depends on the distance from the centre to the nearest point of the body's solid
// colliders, while direction runs towards the centre of mass. A large body can thus be hit hard at
// its near side although its middle is far away.
void PhysicsWorld::AddExplosionForce(BodyHandle h, float force, glm::vec3 center, float radius, float upwardsModifier,
                                     ForceMode mode) {
    Impl& w = *impl_;
    BodyRec* b = w.Body(h, "AddExplosionForce");
    if (!b || b->kinematic) return;
    if (!std::isfinite(force) || !IsFinite(center) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        log::Warn("physics: AddExplosionForce: an argument is not finite; ignored");
        return;
    }
    const glm::vec3 com = ToGlm(b->rb->getWorldTransform().getOrigin());
    // This start value stands when the body has no solid colliders; the distance is then measured
    // to the centre of mass.
    glm::vec3 closest = com;
    float best = INFINITY;
    for (uint32_t ci : b->solid) {
        const glm::vec3 p = physics::ClosestPoint(w.PlacedShape(ci), center);
        const float d = glm::length(p - center);
        if (d < best) {
            best = d;
            closest = p;
        }
    }
    const float distance = glm::length(closest - center);
    float strength = force;
    // Falloff is linear: force 100, radius 10 and distance 4 give 60, and at the radius itself
    // nothing is left. A radius of zero or less means full strength at any distance.
    if (radius > 0.0f) {
        if (distance > radius) return;
        strength *= 1.0f - distance / radius;
    }
    // Lowering the origin tilts the push upwards without changing its strength. With the blast at
    // (0, 0, 0), the centre of mass at (3, 0, 0) and a modifier of 4, the line is (3, 4, 0) and
    // the direction (0.6, 0.8, 0).
    const glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 line = com - from;
    const float length = glm::length(line);
    // A centre exactly at the centre of mass has no direction: push up.
    const glm::vec3 direction = length > 1e-6f ? line / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // AddForce acts at the centre of mass, so the blast adds no spin; it also handles the mode and
    // wakes the body.
    AddForce(h, direction * strength, mode);
}

bool PhysicsWorld::IsSleeping(BodyHandle h) const {
    const BodyRec* b = impl_->Body(h, "IsSleeping");
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(BodyHandle h) {
    BodyRec* b = impl_->Body(h, "Sleep");
    if (!b || b->kinematic) return;
    // Both velocities are cleared first, otherwise the body would resume its old motion when
    // woken.
    b->rb->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b->rb->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyHandle h) {
    BodyRec* b = impl_->Body(h, "WakeUp");
    // Forced activation also restarts Bullet's deactivation timer, so the body does not fall
    // asleep again at once.
    if (b && !b->kinematic) b->rb->activate(true);
}

}  // namespace isle::physics
