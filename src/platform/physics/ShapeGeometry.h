#pragma once
// Exact geometry of the three collider shapes placed in the world: closest
// points, sphere overlap and ray hits. The queries use these instead of
// Bullet's GJK-based tests, which stop rays up to a centimetre short of a face.

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace isle::physics {

// A shape in world space: `center` is the shape's middle (its frame's offset
// already applied) and `rotation` its orientation.
struct WorldShape {
    ShapeType type = ShapeType::Box;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfSegment = 0.5f;     // capsule: half the distance between the caps' centres
};

// Places `shape` with its frame at (framePosition, frameRotation).
WorldShape PlaceShape(const ColliderShape& shape, glm::vec3 framePosition, glm::quat frameRotation);

// The point of the solid shape nearest to `point`; `point` itself when inside.
glm::vec3 ClosestPoint(const WorldShape& shape, glm::vec3 point);

// True when the solid sphere and the solid shape share a point (touching counts).
bool SphereOverlaps(const WorldShape& shape, glm::vec3 center, float radius);

struct ShapeRayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// First hit of the ray origin + t * direction, 0 <= t <= maxDistance, on the
// shape's surface. `direction` must be unit length. A ray that starts inside
// the shape does not hit it.
std::optional<ShapeRayHit> RaycastShape(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction,
                                        float maxDistance);

}  // namespace isle::physics
