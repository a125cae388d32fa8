/*
 * Keeps a collider component and its counterpart in the physics backend in step. The first enable
 * builds the counterpart from the fields and Shape(), either on the nearest body or as a static
 * collider at its world pose; later disables and enables only switch it off and on, and
 * destruction removes it. A null handle_ means there is no counterpart, so changes made then stay
 * in the fields until OnEnable reads them.
 */
#include "platform/bodies/Collider.h"

#include <algorithm>

#include "platform/bodies/PhysicsScene.h"
#include "platform/bodies/Rigidbody.h"

namespace isle {
namespace {

// The collider's frame relative to its body's (bodies carry no scale).
void LocalPose(const Transform& body, const Transform& collider, glm::vec3& position, glm::quat& rotation) {
    // For a body at (10,0,0) turned 90 degrees about y, a collider at (10,0,-2) gets the local
    // position (2,0,0).
    glm::quat inv = glm::inverse(body.rotation());
    position = inv * (collider.position() - body.position());
    rotation = inv * collider.rotation();
}

}  // namespace

void Collider::VisitFields(FieldVisitor& v) {
    v("center", center);
    v("isTrigger", isTrigger);
    v("friction", friction);
    v("bounciness", bounciness);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A body with a null handle is passed over, and the search goes on to the ancestors.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && !rb->handle_.IsNull()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsScene& scene = PhysicsScene::Of(world());
    physics::PhysicsWorld& backend = scene.backend();
    lastVersion_ = 0;  // it may have moved while out
    if (!handle_.IsNull()) {
        scene.Recheck(*this);
        backend.SetColliderEnabled(handle_, true);
        return;
    }
    // Must come before the description is filled: it assigns the slot_ passed as user data.
    scene.Register(*this);
    physics::ColliderDesc desc = physics::DefaultColliderDesc();
    desc.shape = Shape();
    desc.isTrigger = isTrigger;
    desc.friction = friction;
    desc.bounciness = bounciness;
    // layer_ records what the backend was told, so PushCollider sends only a change.
    desc.layer = layer_ = gameObject().layer();
    desc.userData = slot_;
    Rigidbody* rb = attachedRigidbody();
    static_ = rb == nullptr;
    if (rb) {
        desc.body = rb->handle_;
        LocalPose(rb->transform(), transform(), desc.position, desc.rotation);
    } else {
        // Remembered as already seen, so the next push does not send the same pose again.
        desc.position = lastPosition_ = transform().position();
        desc.rotation = lastRotation_ = transform().rotation();
    }
    handle_ = backend.CreateCollider(desc);
}

void Collider::OnDisable() {
    if (PhysicsScene* scene = world().FindSystem<PhysicsScene>(); scene && !handle_.IsNull())
        scene->backend().SetColliderEnabled(handle_, false);
}

void Collider::OnDestroy() {
    if (PhysicsScene* scene = world().FindSystem<PhysicsScene>()) {
        // Goes first, while the slot still names this collider; Unregister then frees the slot for
        // reuse.
        if (!handle_.IsNull()) scene->backend().DestroyCollider(handle_);
        scene->Unregister(*this);
    }
    handle_ = {};
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    if (PhysicsScene* scene = world().FindSystem<PhysicsScene>(); scene && !handle_.IsNull())
        scene->backend().SetTrigger(handle_, trigger);
}

void Collider::ShapeChanged() {
    if (PhysicsScene* scene = world().FindSystem<PhysicsScene>(); scene && !handle_.IsNull())
        scene->backend().SetColliderShape(handle_, Shape());
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    PhysicsScene* scene = world().FindSystem<PhysicsScene>();
    if (!scene || handle_.IsNull()) return transform().position();
    return scene->backend().ClosestPoint(handle_, point);
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("size", size);
}
physics::ColliderShape BoxCollider::Shape() const {
    glm::vec3 s = transform().lossyScale();
    // The offset keeps the scale's sign, the size does not: scale (-2,1,1) turns center (1,0,0)
    // into (-2,0,0) and size (1,1,1) into (2,1,1).
    return physics::BoxShape(center * s, size * glm::abs(s));
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("radius", radius);
}
physics::ColliderShape SphereCollider::Shape() const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1,3,2) becomes
    // 1.5.
    return physics::SphereShape(center * transform().lossyScale(), radius * std::max({s.x, s.y, s.z}));
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("radius", radius);
    v("height", height);
}
physics::ColliderShape CapsuleCollider::Shape() const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    // Only x and z widen it, only y lengthens it: radius 0.5 and height 2 at scale (2,3,1) become
    // 1 and 6.
    return physics::CapsuleShape(center * transform().lossyScale(), radius * std::max(s.x, s.z), height * s.y);
}

}  // namespace isle
