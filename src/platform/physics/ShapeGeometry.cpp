/*
 * Exact geometry for boxes, balls and capsules: closest points, sphere overlap and ray hits.
 * PlaceShape combines a collider's local shape with its frame's pose into a WorldShape, and the
 * other functions read that without keeping any state. Closest points and overlaps build on the
 * segment and ball helpers, while RaycastShape picks a ray test by type. Ray directions must be
 * unit length, because the ball test's quadratic assumes it and hit distances are compared with
 * maxDistance directly. A ray that starts inside a shape does not hit it.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace isle::physics {
namespace {

glm::vec3 CapsuleAxis(const WorldShape& s) { return s.rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

// Projects p onto the line as a fraction of ab and clamps it to the ends. A segment of no length
// returns a, which avoids dividing by zero; a capsule with halfSegment 0 comes here that way.
glm::vec3 ClosestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

glm::vec3 ClosestOnBall(glm::vec3 p, glm::vec3 center, float radius) {
    const glm::vec3 d = p - center;
    const float len2 = glm::dot(d, d);
    // Points inside or on the ball stay where they are, which also keeps a zero length out of the
    // division below.
    if (len2 <= radius * radius) return p;
    return center + d * (radius / std::sqrt(len2));
}

// Ray against a ball; nothing when the origin is inside.
std::optional<ShapeRayHit> RayBall(glm::vec3 center, float radius, glm::vec3 o, glm::vec3 d, float maxDistance) {
    const glm::vec3 m = o - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return std::nullopt;
    const float b = glm::dot(m, d);
    // The origin is outside here, so a ray heading away from the centre has both crossings behind
    // it.
    if (b > 0.0f) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root is the entry point. Radius 1 at the origin, ray from (-3, 0, 0) along +x: b
    // = -3, c = 8, disc = 1, so t = 3 - 1 = 2.
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    return ShapeRayHit{t, glm::normalize(m + d * t)};
}

std::optional<ShapeRayHit> RayBox(const WorldShape& s, glm::vec3 o, glm::vec3 d, float maxDistance) {
    // In the box's frame the faces are axis-aligned slabs. Rotation keeps lengths, so t found
    // there is also the world distance.
    const glm::quat inv = glm::conjugate(s.rotation);
    const glm::vec3 lo = inv * (o - s.center);
    const glm::vec3 ld = inv * d;
    float tEnter = -INFINITY;
    float tExit = INFINITY;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float h = s.halfExtents[axis];
        // Parallel to this slab: the ray either misses outright or gets no limit from it, and the
        // division is avoided.
        if (std::fabs(ld[axis]) < 1e-12f) {
            if (lo[axis] < -h || lo[axis] > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - lo[axis]) / ld[axis];
        float t2 = (h - lo[axis]) / ld[axis];
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered gives the face that is hit. On an exact tie, at an edge, the lower
        // axis keeps the normal.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = axis;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    // enterAxis < 0: the ray runs inside every slab (the origin is inside).
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;
    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = ld[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return ShapeRayHit{tEnter, s.rotation * localNormal};
}

std::optional<ShapeRayHit> RayCapsule(const WorldShape& s, glm::vec3 o, glm::vec3 d, float maxDistance) {
    const glm::vec3 axis = CapsuleAxis(s);
    const glm::vec3 p = s.center - axis * s.halfSegment;
    const glm::vec3 q = s.center + axis * s.halfSegment;
    const glm::vec3 nearest = ClosestOnSegment(o, p, q);
    // Tested against the whole capsule, since each cap's ball only rejects origins inside itself:
    // a ray from the middle would otherwise hit a cap from within.
    if (glm::dot(o - nearest, o - nearest) <= s.radius * s.radius) return std::nullopt;

    std::optional<ShapeRayHit> best;
    auto keep = [&best](std::optional<ShapeRayHit> hit) {
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    keep(RayBall(p, s.radius, o, d, maxDistance));
    keep(RayBall(q, s.radius, o, d, maxDistance));

    // The cylinder between the caps: solve |perp(m + t d)| = r.
    const glm::vec3 m = o - p;
    const glm::vec3 dPerp = d - axis * glm::dot(d, axis);
    const glm::vec3 mPerp = m - axis * glm::dot(m, axis);
    const float a = glm::dot(dPerp, dPerp);
    // A ray along the axis can only meet the caps.
    if (a > 1e-12f) {
        const float b = glm::dot(mPerp, dPerp);
        const float c = glm::dot(mPerp, mPerp) - s.radius * s.radius;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            // Measured from p, so 0 to 2 * halfSegment is the straight part; crossings beyond it
            // are left to the caps.
            const float along = glm::dot(m + d * t, axis);
            if (t >= 0.0f && t <= maxDistance && along >= 0.0f && along <= 2.0f * s.halfSegment) {
                keep(ShapeRayHit{t, glm::normalize(mPerp + dPerp * t)});
            }
        }
    }
    return best;
}

}  // namespace

WorldShape PlaceShape(const ColliderShape& shape, glm::vec3 framePosition, glm::quat frameRotation) {
    WorldShape s;
    s.type = shape.type;
    s.center = framePosition + frameRotation * shape.center;
    s.rotation = frameRotation;
    s.halfExtents = shape.size * 0.5f;
    s.radius = shape.radius;
    // Height includes both caps: height 2 with radius 0.5 gives 0.5. A height below the diameter
    // gives 0, leaving a ball.
    s.halfSegment = std::max(0.0f, shape.height * 0.5f - shape.radius);
    return s;
}

glm::vec3 ClosestPoint(const WorldShape& s, glm::vec3 point) {
    switch (s.type) {
        case ShapeType::Box: {
            const glm::vec3 local = glm::conjugate(s.rotation) * (point - s.center);
            const glm::vec3 clamped = glm::clamp(local, -s.halfExtents, s.halfExtents);
            return s.center + s.rotation * clamped;
        }
        case ShapeType::Sphere:
            return ClosestOnBall(point, s.center, s.radius);
        case ShapeType::Capsule: {
            const glm::vec3 axis = CapsuleAxis(s);
            const glm::vec3 onAxis =
                ClosestOnSegment(point, s.center - axis * s.halfSegment, s.center + axis * s.halfSegment);
            return ClosestOnBall(point, onAxis, s.radius);
        }
    }
    return s.center;
}

bool SphereOverlaps(const WorldShape& shape, glm::vec3 center, float radius) {
    glm::vec3 d;
    if (shape.type == ShapeType::Box && shape.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        // A map block: ClosestPoint's sums without its turns there and back,
        // which by the identity change no value (at most the sign of a zero),
        // so the distance is the same to the bit.
        const glm::vec3 local = center - shape.center;
        // Adding the centre and subtracting it again looks redundant, but dropping it would change
        // the rounding and break the match with the general path.
        d = (shape.center + glm::clamp(local, -shape.halfExtents, shape.halfExtents)) - center;
    } else {
        d = ClosestPoint(shape, center) - center;
    }
    // Exact touching counts as overlap, and a centre inside the shape has distance 0.
    return glm::dot(d, d) <= radius * radius;
}

std::optional<ShapeRayHit> RaycastShape(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction,
                                        float maxDistance) {
    switch (shape.type) {
        case ShapeType::Box:
            return RayBox(shape, origin, direction, maxDistance);
        case ShapeType::Sphere:
            return RayBall(shape.center, shape.radius, origin, direction, maxDistance);
        case ShapeType::Capsule:
            return RayCapsule(shape, origin, direction, maxDistance);
    }
    return std::nullopt;
}

}  // namespace isle::physics
