// The exact capsule/sphere-against-box contact, alone and in a world of blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "platform/physics/SegmentBoxContact.h"

namespace isle::physics {
namespace {

TEST(SegmentBoxContact, NearestPointsOrShortestWayOut) {
    // Half extents of a box centred on the origin, so its faces lie at plus and minus 0.5 on each
    // axis.
    const glm::vec3 half(0.5f);  // a unit block
    struct Case {
        const char* what;
        // The ends of the core segment, without the caps. Equal ends make a sphere, so those cases
        // also cover a segment of zero length.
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
        // The last argument is the largest distance still reported. 1.0 exceeds every gap in the
        // table, so each case must yield a contact.
        const auto contact = ContactSegmentBox(c.a, c.b, c.radius, half, 1.0f);
        // This must come before the dereferences below. A failure here ends the whole test, so the
        // remaining cases do not run.
        ASSERT_TRUE(contact.has_value());
        EXPECT_NEAR(glm::distance(contact->pointOnBox, c.pointOnBox), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(contact->normal, c.normal), 0.0f, 1e-5f);
        EXPECT_NEAR(contact->distance, c.distance, 1e-5f);
    }
    EXPECT_FALSE(ContactSegmentBox({0.0f, 1.5f, 0.0f}, {0.0f, 3.0f, 0.0f}, 0.35f, half, 0.1f).has_value())
        << "0.65 m clear of the top, beyond the 0.1 m asked about";
}

// A figure's capsule (radius 0.35, 1.8 m tall, no friction, upright) driven
// across a floor of unit blocks, as figures walk the map.
class CapsuleOnBlocks : public PhysicsTest {
protected:
    // The capsule's centre is 0.9 up and half its height is 0.9, so the body's origin is at the
    // feet and the lower cap's centre is 0.35 above it. The positions in the tests below rely on
    // this. The body is created first because the collider needs its handle.
    BodyHandle Figure(glm::vec3 at) {
        BodyDesc d = DefaultBodyDesc();
        d.position = at;
        d.mass = 60.0f;
        d.freezeRotation = AxisLocks{true, true, true};
        const BodyHandle body = world.CreateBody(d);
        ColliderDesc c = DefaultColliderDesc();
        c.shape = CapsuleShape(glm::vec3(0.0f, 0.9f, 0.0f), 0.35f, 1.8f);
        c.friction = 0.0f;
        c.body = body;
        world.CreateCollider(c);
        return body;
    }
};

TEST_F(CapsuleOnBlocks, WalksOverTheSeamsWithoutCatchingBouncingOrSinking) {
    // Frictionless blocks, so that anything that slows the figure down is a
    // seam catching it.
    for (int x = -6; x <= 6; ++x) {
        // The tops lie at y = 0 and the 13 by 13 blocks reach from -6.5 to 6.5, which leaves room
        // for the longest walk, 6 m from -4 to 2.
        for (int z = -6; z <= 6; ++z) {
            ColliderDesc d = DefaultColliderDesc();
            d.position = glm::vec3(x, -0.5f, z);
            d.friction = 0.0f;
            world.CreateCollider(d);
        }
    }
    struct Case {
        const char* what;
        glm::vec3 start, velocity;
    };
    // Block edges lie on the half-metre lines.
    const Case cases[] = {
        {"across a row of seams", {-4.0f, 0.0f, -3.7f}, {3.0f, 0.0f, 0.0f}},
        {"at a slant through the blocks' corners", {-4.5f, 0.0f, -4.5f}, {2.0f, 0.0f, 2.0f}},
        {"along a seam line itself", {0.5f, 0.0f, -4.0f}, {0.0f, 0.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 start = c.start;
        const BodyHandle figure = Figure(start);
        Simulate(0.5f);  // settles on its feet
        const float rest = world.Position(figure).y;
        EXPECT_NEAR(rest, 0.0f, 0.02f) << "stands on the top faces";
        float lowest = rest, highest = rest;
        for (int i = 0; i < 100; ++i) {  // 2 s: over six seams
            // The vertical speed is carried over from the last step, because overwriting it would
            // hide a drop or a hop. The horizontal speed is renewed each step, so a catch shows up
            // as lost distance: at 3 m/s one stopped step of 0.02 s costs 0.06 m, more than the
            // 0.05 m allowed below.
            const glm::vec3 v = world.Velocity(figure);
            world.SetVelocity(figure, glm::vec3(c.velocity.x, v.y, c.velocity.z));
            world.Step(kDt);
            lowest = std::min(lowest, world.Position(figure).y);
            highest = std::max(highest, world.Position(figure).y);
        }
        // Blocks' edges are rounded by Bullet's collision margin (4 cm), so a
        // foot dips and rises a little where four corners meet.
        EXPECT_GT(lowest, rest - 0.02f) << "no drop at a seam";
        EXPECT_LT(highest, rest + 0.02f) << "no hop at a seam";
        const glm::vec3 travelled = world.Position(figure) - start;
        const glm::vec3 expected = 2.0f * c.velocity;
        EXPECT_NEAR(travelled.x, expected.x, 0.05f) << "nothing held it back";
        EXPECT_NEAR(travelled.z, expected.z, 0.05f) << "nothing pushed it aside";
        // The cases share one world, so the figure has to go before the next one walks the same
        // blocks.
        world.DestroyBody(figure);
    }
}

// The feet start at -0.45, which puts the lower cap's centre at -0.45 + 0.35 = -0.1. From there
// the top face is 0.1 away and the nearest side face 0.5 - 0.15 = 0.35, so up is the shortest way
// out.
TEST_F(CapsuleOnBlocks, ASunkFigureComesBackUpOntoItsBlock) {
    CreateBlock(glm::vec3(0.0f, -0.5f, 0.0f));
    // Its capsule's lower cap centre 0.1 m below the top face: its core is
    // inside the block.
    const BodyHandle figure = Figure({0.1f, -0.45f, 0.15f});
    Simulate(1.0f);
    const glm::vec3 p = world.Position(figure);
    EXPECT_NEAR(p.y, 0.0f, 0.02f) << "pushed out the short way, up";
    EXPECT_NEAR(p.x, 0.1f, 0.01f) << "not sideways";
    EXPECT_NEAR(p.z, 0.15f, 0.01f) << "not sideways";
}

}  // namespace
}  // namespace isle::physics
