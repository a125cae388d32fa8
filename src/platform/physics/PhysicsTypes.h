#pragma once
// Value types of the physics backend: handles, descriptions, query results and
// contact events. Plain data, no Bullet. Units everywhere: metres, seconds,
// kilograms, radians (angular velocity in rad/s); y is up. The backend never
// mirrors an axis, so it works in whichever handedness the caller uses.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace isle::physics {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// A body or collider is named by slot index + generation. The default value is
// null; a handle whose object was destroyed stays harmless: IsValid() is false
// and every call taking it logs one warning and does nothing (getters return
// neutral values). Generations start at 1, so a zeroed handle is never valid.
struct BodyHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(BodyHandle, BodyHandle) = default;
};

struct ColliderHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(ColliderHandle, ColliderHandle) = default;
};

// How AddForce/AddTorque interpret their vector. Force and Acceleration act over
// the next Step (dv = F*dt/m, dv = a*dt); Impulse and VelocityChange change the
// velocity at once (dv = J/m, dv = v), readable before the next Step.
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Per-axis switches in world axes (for rotation: the axes the body may not turn about).
struct AxisLocks {
    bool x = false;
    bool y = false;
    bool z = false;
    bool Any() const { return x || y || z; }
    friend bool operator==(AxisLocks, AxisLocks) = default;
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

// Geometry in the collider's own frame. Sizes are already scaled by the caller.
struct ColliderShape {
    ShapeType type = ShapeType::Box;
    glm::vec3 center{0.0f};  // offset of the shape's middle in the collider's frame
    glm::vec3 size{1.0f};    // box: full edge lengths
    float radius = 0.5f;     // sphere and capsule
    float height = 2.0f;     // capsule: total length along the frame's y, caps included
};

ColliderShape BoxShape(glm::vec3 center, glm::vec3 size);
ColliderShape SphereShape(glm::vec3 center, float radius);
ColliderShape CapsuleShape(glm::vec3 center, float radius, float height);

// Everything a collider is created with. `position`/`rotation` place the
// collider's frame: relative to its body when `body` is set, in the world when
// it is static (no body). Friction and bounciness of two touching colliders are
// averaged.
struct ColliderDesc {
    ColliderShape shape{};
    BodyHandle body{};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isTrigger = false;
    bool enabled = true;
    float friction = 0.6f;
    float bounciness = 0.0f;
    int layer = 0;          // 0..31
    uint64_t userData = 0;  // opaque to physics; comes back in queries and events
};

ColliderDesc DefaultColliderDesc();

// Everything a rigid body is created with. The body's pose is its origin (the
// owner's transform); its centre of mass sits at the volume-weighted centre of
// its solid colliders. Drag: each step v *= 1 / (1 + drag * dt).
struct BodyDesc {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // rad/s
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    AxisLocks freezePosition{};
    AxisLocks freezeRotation{};
    // Swept collision against fast tunnelling; needs one solid collider without
    // rotation in its frame (an arrow's), otherwise the body stays discrete.
    bool continuousCollision = false;
};

BodyDesc DefaultBodyDesc();

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

WorldSettings DefaultWorldSettings();

struct RaycastHit {
    ColliderHandle collider{};
    uint64_t userData = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, out of the hit surface
    float distance = 0.0f;   // from the ray's origin to `point`
};

enum class ContactEventType : uint8_t { TriggerExit, TriggerEnter, CollisionEnter };

// One pair event of a step. `a` is always the collider created first, so the
// order is independent of Bullet's internal pair order. The user data is copied
// in, so an exit whose collider was destroyed still names its owner although
// the handle is stale. point/normal/relativeVelocity are set for
// CollisionEnter only: normal points from a towards b, relativeVelocity is the
// velocity of b minus that of a at the point, taken before the step's solve.
struct ContactEvent {
    ContactEventType type = ContactEventType::TriggerEnter;
    ColliderHandle a{};
    ColliderHandle b{};
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace isle::physics
