// Bad input and dead handles: one log line each, a safe fallback, no crash.

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsFixture.h"

namespace isle::physics {
namespace {

// Passes dead handles, null handles and malformed descriptions to the world, then checks both the
// logged message and what the world falls back to. Each test opens its log capture before the
// first bad call, so that the message is there to be found. Each also takes an ordinary step near
// the end, since a bad value that had been stored would show up there.
TEST_F(PhysicsTest, StaleAndNullHandlesAreHarmless) {
    ScopedLogCapture capture;
    const ColliderHandle block = CreateBlock(glm::vec3(0.0f));
    const Box box = CreateBox(glm::vec3(0.0f, 3.0f, 0.0f));
    world.DestroyCollider(block);
    world.DestroyBody(box.body);
    EXPECT_FALSE(world.IsValid(block));
    EXPECT_FALSE(world.IsValid(box.body));
    EXPECT_TRUE(world.IsValid(box.collider));  // left behind as a static

    // The freed slot is taken again, so old and new handle share an index. Only what else the
    // handle holds tells them apart, and the calls through the old one must not reach the new
    // block.
    const ColliderHandle reused = CreateBlock(glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(reused.index, block.index);
    EXPECT_FALSE(world.IsValid(block));
    world.SetColliderEnabled(block, false);
    world.DestroyCollider(block);
    EXPECT_TRUE(world.IsValid(reused));
    EXPECT_TRUE(world.IsColliderEnabled(reused));

    world.SetVelocity(box.body, glm::vec3(1.0f));
    world.AddForce(box.body, glm::vec3(1.0f), ForceMode::Impulse);
    // A null handle gets a message of its own, distinct from the stale one.
    world.MovePosition(BodyHandle{}, glm::vec3(1.0f));
    // Reads through a dead handle give zero values.
    EXPECT_EQ(world.Position(box.body), glm::vec3(0.0f));
    EXPECT_EQ(world.UserData(block), 0u);
    EXPECT_TRUE(world.CreateCollider(ColliderDesc{.body = box.body}).IsNull());  // no collider on a dead body
    world.Step(kDt);
    EXPECT_TRUE(capture.Contains("stale collider handle"));
    EXPECT_TRUE(capture.Contains("stale body handle"));
    EXPECT_TRUE(capture.Contains("MovePosition: null body handle"));
}

TEST_F(PhysicsTest, BadDescriptionsAreLoggedAndReplacedBySafeValues) {
    ScopedLogCapture capture;
    BodyDesc d = DefaultBodyDesc();
    d.mass = -3.0f;
    d.position = glm::vec3(NAN, 0.0f, 0.0f);
    d.rotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    const BodyHandle body = world.CreateBody(d);
    EXPECT_EQ(world.Mass(body), 1.0f);
    EXPECT_EQ(world.Position(body), glm::vec3(0.0f));
    EXPECT_TRUE(capture.Contains("body mass -3"));
    EXPECT_TRUE(capture.Contains("body position is not finite"));
    EXPECT_TRUE(capture.Contains("body rotation is not a rotation"));

    ColliderDesc c = DefaultColliderDesc();
    // A negative size loses its sign, so y becomes 2, and a zero size is raised to something above
    // zero.
    c.shape = BoxShape(glm::vec3(0.0f), glm::vec3(1.0f, -2.0f, 0.0f));
    c.layer = 40;
    c.body = body;
    const ColliderHandle collider = world.CreateCollider(c);
    EXPECT_EQ(world.ColliderLayer(collider), 0);
    EXPECT_EQ(world.Shape(collider).size.y, 2.0f);
    EXPECT_GT(world.Shape(collider).size.z, 0.0f);
    EXPECT_TRUE(capture.Contains("collider layer 40"));
    EXPECT_TRUE(capture.Contains("size.y"));

    // A refused step is logged and does not advance the step count; two bad calls give two
    // messages.
    world.Step(0.0f);
    world.Step(NAN);
    EXPECT_EQ(world.StepCount(), 0u);
    EXPECT_EQ(capture.Count("not stepped"), 2u);
    // The force is dropped before it is added up; otherwise the next step would carry infinity
    // into the position.
    world.AddForce(body, glm::vec3(INFINITY, 0.0f, 0.0f));
    EXPECT_TRUE(capture.Contains("AddForce vector is not finite"));
    world.Step(kDt);
    EXPECT_TRUE(std::isfinite(world.Position(body).x));
}

}  // namespace
}  // namespace isle::physics
