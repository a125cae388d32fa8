/*
 * Carries the component's settings and calls over to a body in the world's physics backend. Awake
 * creates that body from the public fields and stores its handle, which later calls here pass on,
 * so they need Awake to have run. Setters write the field and the backend together, while motion
 * is read straight from the simulation. Disabling parks the body instead of destroying it; only
 * OnDestroy gives it up.
 */
#include "platform/bodies/Rigidbody.h"

#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"

namespace isle {

void Rigidbody::VisitFields(FieldVisitor& v) {
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("freezeRotationX", freezeRotationX);
    v("freezeRotationY", freezeRotationY);
    v("freezeRotationZ", freezeRotationZ);
    v("continuousCollision", continuousCollision);
}

PhysicsScene& Rigidbody::scene() const { return PhysicsScene::Of(world()); }

void Rigidbody::Awake() {
    physics::BodyDesc desc = physics::DefaultBodyDesc();
    desc.position = lastPosition_ = transform().position();
    desc.rotation = lastRotation_ = transform().rotation();
    desc.mass = mass;
    desc.drag = drag;
    desc.angularDrag = angularDrag;
    desc.useGravity = useGravity;
    desc.isKinematic = isKinematic;
    desc.freezeRotation = {freezeRotationX, freezeRotationY, freezeRotationZ};
    desc.continuousCollision = continuousCollision;
    handle_ = scene().backend().CreateBody(desc);
    scene().Register(*this);
    // Colliders that woke before this body (earlier on the object, or on
    // children) were made static; they belong to it.
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
        // A null handle means there is nothing in the backend to attach yet, and a collider
        // answering with another body, such as one nested lower down, stays with that one.
        if (c->handle_.IsNull() || c->attachedRigidbody() != this) continue;
        c->static_ = false;
        // Attaching moves no transform, so the version check alone would see no change; clearing
        // the version makes the next step look at the collider.
        c->lastVersion_ = 0;
        scene().Recheck(*c);
        // Offsets are in the body's own axes: with the body at (10, 0, 0) turned 90 degrees about
        // y, a collider at (12, 0, 0) is attached at (0, 0, 2).
        glm::quat inv = glm::inverse(transform().rotation());
        scene().backend().AttachCollider(c->handle_, handle_, inv * (c->transform().position() - transform().position()),
                                         inv * c->transform().rotation());
    }
}

void Rigidbody::OnEnable() {
    // Back from an inactive spell: start again from where the transform is.
    physics::PhysicsWorld& b = scene().backend();
    b.SetPose(handle_, transform().position(), transform().rotation());
    lastPosition_ = transform().position();
    lastRotation_ = transform().rotation();
    lastVersion_ = 0;
    b.SetKinematic(handle_, isKinematic);
}

void Rigidbody::OnDisable() {
    // An inactive body keeps its place: parked as kinematic, with no motion.
    physics::PhysicsWorld& b = scene().backend();
    b.SetVelocity(handle_, glm::vec3(0));
    b.SetAngularVelocity(handle_, glm::vec3(0));
    // The isKinematic field is left alone, so OnEnable can restore the chosen mode; velocity is
    // not restored, so a body that was falling starts again at rest.
    b.SetKinematic(handle_, true);
}

void Rigidbody::OnDestroy() {
    // FindSystem, not scene(), which would create a physics scene just to tear this body down.
    if (PhysicsScene* s = world().FindSystem<PhysicsScene>()) {
        s->backend().DestroyBody(handle_);
        s->Unregister(*this);
    }
    handle_ = {};
}

glm::vec3 Rigidbody::velocity() const { return scene().backend().Velocity(handle_); }
void Rigidbody::SetVelocity(const glm::vec3& v) { scene().backend().SetVelocity(handle_, v); }
glm::vec3 Rigidbody::angularVelocity() const { return scene().backend().AngularVelocity(handle_); }
void Rigidbody::SetAngularVelocity(const glm::vec3& w) { scene().backend().SetAngularVelocity(handle_, w); }
// The simulation's pose, which can differ from the transform until a step writes it back.
glm::vec3 Rigidbody::position() const { return scene().backend().Position(handle_); }
glm::quat Rigidbody::rotation() const { return scene().backend().Rotation(handle_); }

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    // While disabled only the field changes, since the body must stay parked; OnEnable applies the
    // new value.
    if (isActiveAndEnabled()) scene().backend().SetKinematic(handle_, kinematic);
}
void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    scene().backend().SetUseGravity(handle_, on);
}
void Rigidbody::SetMass(float m) {
    mass = m;
    scene().backend().SetMass(handle_, m);
}
void Rigidbody::SetDrag(float d) {
    drag = d;
    scene().backend().SetDrag(handle_, d);
}
void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX = x;
    freezeRotationY = y;
    freezeRotationZ = z;
    scene().backend().SetFreezeRotation(handle_, {x, y, z});
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) { scene().backend().AddForce(handle_, force, mode); }
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    scene().backend().AddTorque(handle_, torque, mode);
}
void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    scene().backend().AddExplosionForce(handle_, force, center, radius, upwardsModifier, mode);
}
void Rigidbody::MovePosition(const glm::vec3& p) { scene().backend().MovePosition(handle_, p); }
void Rigidbody::MoveRotation(const glm::quat& q) { scene().backend().MoveRotation(handle_, q); }
bool Rigidbody::IsSleeping() const { return scene().backend().IsSleeping(handle_); }
void Rigidbody::Sleep() { scene().backend().Sleep(handle_); }
void Rigidbody::WakeUp() { scene().backend().WakeUp(handle_); }

}  // namespace isle
