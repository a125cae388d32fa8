#pragma once
// Collider components: a box, sphere or capsule on a scene object. A
// collider belongs to the nearest Rigidbody on its object or an ancestor;
// without one it is static (the map's blocks are thousands of these, enabled,
// disabled and removed one by one). Disabling the component, or deactivating
// its object, takes it out of the simulation and out of every query.
// The fields are read when the collider enters the simulation: set them
// before (as templates do), or call SetTrigger / ShapeChanged afterwards.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace isle {

class Rigidbody;
class PhysicsScene;

class Collider : public Component {
public:
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The body this collider moves with, or null when static.
    Rigidbody* attachedRigidbody() const;
    void SetTrigger(bool trigger);
    // World-space point of the collider nearest to `point`.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // Call after changing the shape's fields at run time.
    void ShapeChanged();

    // The simulation's name for it (null before it first enters the simulation).
    physics::ColliderHandle handle() const { return handle_; }

    // The shape in the collider's own frame, scaled by the object's scale.
    virtual physics::ColliderShape Shape() const = 0;

private:
    friend class PhysicsScene;
    friend class Rigidbody;
    physics::ColliderHandle handle_{};
    uint64_t slot_ = 0;  // the scene's name for it, handed to the backend as user data
    int layer_ = -1;
    bool static_ = true;
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastRotation_{1, 0, 0, 0};
    uint32_t lastVersion_ = 0;  // the transform's world version when last pushed; 0: look again
};

class BoxCollider : public Collider {
    ISLE_COMPONENT(BoxCollider)
    glm::vec3 size{1.0f};
    void VisitFields(FieldVisitor& v) override;
    physics::ColliderShape Shape() const override;
};

class SphereCollider : public Collider {
    ISLE_COMPONENT(SphereCollider)
    float radius = 0.5f;
    void VisitFields(FieldVisitor& v) override;
    physics::ColliderShape Shape() const override;
};

// Upright (along the object's y), `height` including both caps.
class CapsuleCollider : public Collider {
    ISLE_COMPONENT(CapsuleCollider)
    float radius = 0.5f;
    float height = 2.0f;
    void VisitFields(FieldVisitor& v) override;
    physics::ColliderShape Shape() const override;
};

// What a collision callback receives: the other collider and how they met.
struct Collision {
    Collider* collider = nullptr;     // the other one
    Rigidbody* rigidbody = nullptr;   // the other one's body, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};           // out of the other collider, towards this one
    glm::vec3 relativeVelocity{0.0f}; // of the other one relative to this one
};

}  // namespace isle
