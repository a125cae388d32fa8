#pragma once
// A rigid body: its object's transform follows the simulation after every
// physics step, and writing the transform moves the body (a teleport).
// Colliders on the object and its descendants move with it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace isle {

class PhysicsScene;
using physics::ForceMode;

class Rigidbody final : public Component {
    ISLE_COMPONENT(Rigidbody)
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    bool continuousCollision = false;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 position() const;
    glm::quat rotation() const;

    void SetKinematic(bool kinematic);
    void SetUseGravity(bool on);
    void SetMass(float m);
    void SetDrag(float d);
    void SetFreezeRotation(bool x, bool y, bool z);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Moves a kinematic body there during the next step (pushing what is in the way).
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    physics::BodyHandle handle() const { return handle_; }

private:
    friend class PhysicsScene;
    friend class Collider;
    PhysicsScene& scene() const;
    physics::BodyHandle handle_{};
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastRotation_{1, 0, 0, 0};
    uint32_t lastVersion_ = 0;  // the transform's world version when last compared; 0: look again
    // The simulation's pose last written onto the transform, and the
    // transform's world version right after: while both hold, writing it again
    // would change nothing (a body asleep).
    glm::vec3 pulledPosition_{0.0f};
    glm::quat pulledRotation_{1, 0, 0, 0};
    uint32_t pulledVersion_ = 0;
};

}  // namespace isle
