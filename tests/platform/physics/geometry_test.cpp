// Exact shape geometry and the layer table, without a world.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/ShapeGeometry.h"

namespace isle::physics {
namespace {

TEST(ShapeGeometry, ClosestPointsOnPlacedShapes) {
    const glm::quat tilt = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    const WorldShape capsule = PlaceShape(CapsuleShape(glm::vec3(0.0f, 1.0f, 0.0f), 0.5f, 3.0f), glm::vec3(0.0f), tilt);
    const WorldShape box = PlaceShape(BoxShape(glm::vec3(0.0f), glm::vec3(2.0f, 1.0f, 1.0f)), glm::vec3(5.0f, 0.0f, 0.0f),
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    struct Case {
        const WorldShape* shape;
        glm::vec3 point;
        glm::vec3 expected;
    };
    // The tilted capsule lies along x, centred at (-1, 0, 0), caps at x = -2 and 0.
    const Case cases[] = {
        {&capsule, {-1.0f, 3.0f, 0.0f}, {-1.0f, 0.5f, 0.0f}},  // beside the straight part
        {&capsule, {3.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}},    // beyond a cap
        {&capsule, {-1.2f, 0.1f, 0.0f}, {-1.2f, 0.1f, 0.0f}},  // inside
        {&box, {8.0f, 3.0f, 0.2f}, {6.0f, 0.5f, 0.2f}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(glm::length(ClosestPoint(*c.shape, c.point) - c.expected), 1e-5f)
            << c.point.x << "," << c.point.y;
    }
    EXPECT_TRUE(SphereOverlaps(capsule, glm::vec3(-1.0f, 1.0f, 0.0f), 0.5f));
    EXPECT_FALSE(SphereOverlaps(capsule, glm::vec3(-1.0f, 1.0f, 0.0f), 0.49f));
}

// An unturned box takes a shorter path; its answer must be the closest
// point's to the last bit, for spheres that just touch or just miss, far from
// the origin where rounding bites.
TEST(ShapeGeometry, ASphereTouchesAnUnturnedBoxExactlyWhenItsClosestPointSaysSo) {
    const WorldShape box = PlaceShape(BoxShape(glm::vec3(0.1f, 0.0f, 0.3f), glm::vec3(0.9f, 1.3f, 0.7f)),
                                      glm::vec3(1234.5f, -87.3f, 402.7f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    uint32_t seed = 12345;
    auto next = [&seed] {  // -1.5 .. 1.5
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 3.0f - 1.5f;
    };
    int mismatches = 0, touching = 0;
    for (int i = 0; i < 4000; ++i) {
        const glm::vec3 center = box.center + glm::vec3(next(), next(), next());
        const glm::vec3 d = ClosestPoint(box, center) - center;
        const float exact = std::sqrt(glm::dot(d, d));
        for (float r : {std::nextafter(exact, 0.0f), exact, std::nextafter(exact, 10.0f)}) {
            const bool expected = glm::dot(d, d) <= r * r;
            mismatches += SphereOverlaps(box, center, r) != expected;
            touching += expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(touching, 4000);  // the radii straddle the boundary
}

TEST(ShapeGeometry, RaysGrazeOrMissTheCapsuleCorrectly) {
    const WorldShape capsule = PlaceShape(CapsuleShape(glm::vec3(0.0f), 0.5f, 2.0f), glm::vec3(0.0f),
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Aimed at the upper cap's centre height, off the axis by 0.3: hits the ball, not the cylinder.
    const auto cap = RaycastShape(capsule, glm::vec3(-3.0f, 0.5f + 0.3f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 10.0f);
    ASSERT_TRUE(cap.has_value());
    EXPECT_NEAR(cap->distance, 3.0f - 0.4f, 1e-5f);  // sqrt(0.5^2 - 0.3^2) = 0.4
    EXPECT_FALSE(RaycastShape(capsule, glm::vec3(-3.0f, 1.01f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 10.0f));
    EXPECT_FALSE(RaycastShape(capsule, glm::vec3(-3.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 2.4f));
    EXPECT_FALSE(RaycastShape(capsule, glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 10.0f));  // from inside
}

TEST(LayerMatrix, PairsAreSymmetricAndBadLayersChangeNothing) {
    LayerMatrix m;
    EXPECT_TRUE(m.Collides(3, 30));
    m.Set(3, 30, false);
    EXPECT_FALSE(m.Collides(30, 3));
    EXPECT_EQ(m.Row(3), ~(1u << 30));
    EXPECT_EQ(m.RowsOf((1u << 3) | (1u << 30)), 0xFFFFFFFFu);  // each still meets the rest and itself
    m.Set(30, 30, false);
    EXPECT_EQ(m.RowsOf(1u << 30) & (1u << 30), 0u);
    ScopedLogCapture capture;
    m.Set(-1, 40, false);
    EXPECT_TRUE(capture.Contains("outside 0..31"));
    EXPECT_FALSE(m.Collides(-1, 0));
    EXPECT_EQ(m.Row(32), 0u);
}

}  // namespace
}  // namespace isle::physics
