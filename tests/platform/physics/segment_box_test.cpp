// The exact capsule/sphere-against-box contact.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/SegmentBoxContact.h"

namespace isle::physics {
namespace {

TEST(SegmentBoxContact, NearestPointsOrShortestWayOut) {
    const glm::vec3 half(0.5f);  // a unit block
    struct Case {
        const char* what;
        glm::vec3 a, b;
        float radius;
        glm::vec3 pointOnBox, normal;
        float distance;
    };
    const Case cases[] = {
        {"a standing capsule's lower cap sunk 1 cm into the top", {0.1f, 0.84f, 0.2f}, {0.1f, 1.94f, 0.2f}, 0.35f,
         {0.1f, 0.5f, 0.2f}, {0, 1, 0}, -0.01f},
        {"the same capsule given top end first", {0.1f, 1.94f, 0.2f}, {0.1f, 0.84f, 0.2f}, 0.35f,
         {0.1f, 0.5f, 0.2f}, {0, 1, 0}, -0.01f},
        {"beside a face, the straight part nearest", {1.0f, -2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, 0.35f,
         {0.5f, 0.0f, 0.0f}, {1, 0, 0}, 0.15f},
        {"a capsule lying on the top: the middle of what touches", {-2.0f, 0.8f, 0.0f}, {0.0f, 0.8f, 0.0f}, 0.35f,
         {-0.25f, 0.5f, 0.0f}, {0, 1, 0}, -0.05f},
        {"past an edge: towards the edge, not up", {0.8f, 0.8f, 0.0f}, {0.8f, 2.0f, 0.0f}, 0.35f,
         {0.5f, 0.5f, 0.0f}, {0.70710678f, 0.70710678f, 0.0f}, 0.07426407f},
        {"a sphere off a corner", {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.5f,
         {0.5f, 0.5f, 0.5f}, {0.57735027f, 0.57735027f, 0.57735027f}, 0.36602540f},
        {"a sphere whose centre is inside leaves by the nearest face", {0.1f, 0.0f, 0.4f}, {0.1f, 0.0f, 0.4f}, 0.25f,
         {0.1f, 0.0f, 0.5f}, {0, 0, 1}, -0.35f},
        {"a capsule core through the block leaves by the shallower side", {-0.2f, -1.0f, 0.3f}, {-0.2f, 1.0f, 0.3f},
         0.35f, {-0.2f, 0.0f, 0.5f}, {0, 0, 1}, -0.55f},
        {"a slanted capsule core sunk in from above leaves upwards", {0.0f, 0.3f, 0.0f}, {0.3f, 1.5f, 0.0f}, 0.35f,
         {0.0f, 0.5f, 0.0f}, {0, 1, 0}, -0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contact = ContactSegmentBox(c.a, c.b, c.radius, half, 1.0f);
        ASSERT_TRUE(contact.has_value());
        EXPECT_NEAR(glm::distance(contact->pointOnBox, c.pointOnBox), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(contact->normal, c.normal), 0.0f, 1e-5f);
        EXPECT_NEAR(contact->distance, c.distance, 1e-5f);
    }
    EXPECT_FALSE(ContactSegmentBox({0.0f, 1.5f, 0.0f}, {0.0f, 3.0f, 0.0f}, 0.35f, half, 0.1f).has_value())
        << "0.65 m clear of the top, beyond the 0.1 m asked about";
}

}  // namespace
}  // namespace isle::physics
