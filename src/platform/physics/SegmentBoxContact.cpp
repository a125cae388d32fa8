#include "platform/physics/SegmentBoxContact.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace isle::physics {
namespace {

// Below this distance between the segment and the box, the direction between
// their nearest points is noise: the segment counts as touching the box.
constexpr float kTouching = 1e-6f;

// Whether the segment a + t (b - a), 0 <= t <= 1, meets the solid box.
bool SegmentMeetsBox(glm::vec3 a, glm::vec3 b, glm::vec3 half) {
    const glm::vec3 d = b - a;
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (std::fabs(a[i]) > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d[i];
        float t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// The segment meets the box: push it out through the face that needs the
// shortest move.
SegmentBoxContact Overlapping(glm::vec3 a, glm::vec3 b, float radius, glm::vec3 half) {
    int axis = 0;
    float side = 1.0f;
    float move = INFINITY;
    for (int i = 0; i < 3; ++i) {
        for (float s : {1.0f, -1.0f}) {
            // How far the segment's end deepest behind this face must go out.
            const float m = half[i] + radius - std::min(s * a[i], s * b[i]);
            if (m < move) {
                move = m;
                axis = i;
                side = s;
            }
        }
    }
    const float depthA = side * a[axis];
    const float depthB = side * b[axis];
    const glm::vec3 deepest = depthA < depthB ? a : depthB < depthA ? b : 0.5f * (a + b);
    SegmentBoxContact c;
    c.normal = glm::vec3(0.0f);
    c.normal[axis] = side;
    c.pointOnBox = glm::clamp(deepest, -half, half);
    c.pointOnBox[axis] = side * half[axis];
    c.distance = -move;
    return c;
}

}  // namespace

std::optional<SegmentBoxContact> ContactSegmentBox(glm::vec3 a, glm::vec3 b, float radius, glm::vec3 half,
                                                   float maxDistance) {
    SegmentBoxContact c;
    if (!SegmentMeetsBox(a, b, half)) {
        // The squared distance from the segment's point at t to the box is
        // convex in t, and a quadratic between the values of t where the point
        // crosses one of the faces' planes: minimise each piece exactly.
        const glm::vec3 d = b - a;
        std::array<float, 8> cuts{};  // 0, the crossings in order, 1
        size_t n = 0;
        cuts[n++] = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0.0f) continue;
            for (float s : {-1.0f, 1.0f}) {
                const float t = (s * half[i] - a[i]) / d[i];
                if (!(t > 0.0f && t < 1.0f)) continue;
                // Kept in order as they come (six at most).
                size_t at = n++;
                for (; at > 0 && cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
                cuts[at] = t;
            }
        }
        cuts[n++] = 1.0f;

        float best = INFINITY;
        float bestLo = 0.0f, bestHi = 0.0f;  // where `best` is reached: one point, or a stretch
        for (size_t k = 0; k + 1 < n; ++k) {
            const float t0 = cuts[k], t1 = cuts[k + 1];
            if (t1 <= t0) continue;
            // On this piece each coordinate stays below, inside or above its slab.
            const glm::vec3 mid = a + 0.5f * (t0 + t1) * d;
            float qa = 0.0f, qb = 0.0f;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(mid[i]) <= half[i]) continue;
                const float bound = mid[i] > 0.0f ? half[i] : -half[i];
                qa += d[i] * d[i];
                qb += 2.0f * d[i] * (a[i] - bound);
            }
            float lo = t0, hi = t1;  // a piece parallel to the faces it is outside of is flat
            if (qa > 0.0f) lo = hi = std::clamp(-qb / (2.0f * qa), t0, t1);
            const glm::vec3 p = a + 0.5f * (lo + hi) * d;
            const glm::vec3 off = p - glm::clamp(p, -half, half);
            const float value = glm::dot(off, off);
            const float tie = 1e-6f * value;
            if (best == INFINITY || value < best - tie) {
                best = value;
                bestLo = lo;
                bestHi = hi;
            } else if (value <= best + tie) {
                // Convexity: the points as near as the best form one stretch.
                bestLo = std::min(bestLo, lo);
                bestHi = std::max(bestHi, hi);
            }
        }
        const glm::vec3 p = a + 0.5f * (bestLo + bestHi) * d;
        c.pointOnBox = glm::clamp(p, -half, half);
        const float gap = glm::length(p - c.pointOnBox);
        if (gap >= kTouching) {
            c.distance = gap - radius;
            if (c.distance > maxDistance) return std::nullopt;
            c.normal = (p - c.pointOnBox) / gap;
            return c;
        }
    }
    c = Overlapping(a, b, radius, half);
    if (c.distance > maxDistance) return std::nullopt;
    return c;
}

}  // namespace isle::physics
