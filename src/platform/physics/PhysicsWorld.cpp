// PhysicsWorld: construction, world settings and the fixed step.

#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace isle::physics {

using namespace detail;

ColliderShape BoxShape(glm::vec3 center, glm::vec3 size) {
    ColliderShape s;
    s.type = ShapeType::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape SphereShape(glm::vec3 center, float radius) {
    ColliderShape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleShape(glm::vec3 center, float radius, float height) {
    ColliderShape s;
    s.type = ShapeType::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

ColliderDesc DefaultColliderDesc() { return ColliderDesc{}; }
BodyDesc DefaultBodyDesc() { return BodyDesc{}; }
WorldSettings DefaultWorldSettings() { return WorldSettings{}; }

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    Impl& w = *impl_;
    w.gravity = CheckVector(gravity, w.gravity, "gravity");
    w.world.setGravity(ToBt(w.gravity));
    // Bullet only updates awake bodies; sleeping ones must not keep the old pull.
    for (BodyRec& b : w.bodies) {
        if (!b.alive || !b.useGravity || b.kinematic) continue;
        b.rb->setGravity(ToBt(w.gravity));
        b.rb->activate(true);
    }
}

glm::vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    Impl& w = *impl_;
    if (!IsValidLayer(layerA) || !IsValidLayer(layerB)) {
        w.layers.Set(layerA, layerB, collide);  // logs the bad pair
        return;
    }
    if (w.layers.Collides(layerA, layerB) == collide) return;
    w.layers.Set(layerA, layerB, collide);
    // Existing broadphase pairs were filtered with the old table: re-insert
    // everything that moves, which re-pairs it with statics and each other.
    for (uint32_t i = 0; i < w.bodies.size(); ++i) {
        if (w.bodies[i].alive) w.RebuildBody(i);
    }
    for (uint32_t i = 0; i < w.colliders.size(); ++i) {
        ColliderRec& c = w.colliders[i];
        if (c.alive && c.inWorld && c.body != kNone && c.trigger) {
            w.Remove(i);
            w.Insert(i);
        }
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return impl_->layers.Collides(layerA, layerB); }
const LayerMatrix& PhysicsWorld::Layers() const { return impl_->layers; }

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    w.events.clear();
    if (!std::isfinite(dt) || dt <= 0.0f) {
        log::Warn("physics: Step(" + std::to_string(dt) + "): the step must be a positive number of seconds; not stepped");
        return;
    }

    for (BodyRec& b : w.bodies) {
        if (!b.alive) continue;
        btRigidBody& rb = *b.rb;
        if (b.movePosition || b.moveRotation) {
            const btTransform pose = w.BodyPose(b);
            btTransform target = pose;
            if (b.movePosition) target.setOrigin(ToBt(*b.movePosition));
            if (b.moveRotation) target.setRotation(ToBt(*b.moveRotation));
            b.movePosition.reset();
            b.moveRotation.reset();
            if (b.kinematic) {
                // Only the world transform: Bullet turns the gap to the previous
                // one into this step's velocity, so the move pushes what it meets.
                rb.setWorldTransform(target * btTransform(btQuaternion::getIdentity(), ToBt(b.com)));
                rb.updateInertiaTensor();
                w.SyncTriggers(b);
            } else {
                w.TeleportBody(b, target);
            }
        }
        if (!b.kinematic && rb.isActive()) {
            if (b.drag > 0.0f) rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + b.drag * dt)));
            if (b.angularDrag > 0.0f)
                rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + b.angularDrag * dt)));
        }
        b.stepVelocity = ToGlm(rb.getLinearVelocity());
        b.stepAngularVelocity = ToGlm(rb.getAngularVelocity());
        b.stepCom = ToGlm(rb.getWorldTransform().getOrigin());
    }

    // maxSubSteps 0: exactly one internal step of dt, no interpolation.
    w.world.stepSimulation(dt, 0, dt);
    w.RebalanceFixedTree();

    // Bullet refreshes bounds at the start of a step; refresh them now so that
    // queries between steps see where bodies went.
    for (BodyRec& b : w.bodies) {
        if (!b.alive || !b.rb->isActive()) continue;
        if (b.rb->getBroadphaseHandle()) w.world.updateSingleAabb(b.rb.get());
        w.SyncTriggers(b);
    }
    ++w.stepCount;
    w.GatherEvents();
}

const std::vector<ContactEvent>& PhysicsWorld::Events() const { return impl_->events; }
uint64_t PhysicsWorld::StepCount() const { return impl_->stepCount; }
size_t PhysicsWorld::BodyCount() const { return impl_->liveBodies; }
size_t PhysicsWorld::ColliderCount() const { return impl_->liveColliders; }

}  // namespace isle::physics
