// The same scene, built and stepped the same way, gives bit-identical results.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsFixture.h"

namespace isle::physics {
namespace {

// What one run produced, in step order. Poses are flat: 13 bodies per step, so sample 1300 is body
// 0 after step 100.
struct Trace {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<ContactEventType> events;
    std::vector<uint64_t> eventData;
};

// Tumbling boxes on a slab, a walking capsule steered every step, a trigger,
// a block removed half-way, a body teleported onto the others: most paths
// through the backend.
Trace RunScene() {
    // Each run builds its own world, so nothing carries over from the first run to the second.
    PhysicsWorld world;
    std::vector<ColliderHandle> blocks;
    for (int x = -5; x <= 5; ++x) {
        for (int z = -5; z <= 5; ++z) {
            ColliderDesc d = DefaultColliderDesc();
            d.position = glm::vec3(x, -0.5f, z);
            // Colliders carry their own numbers as user data (blocks 0 to 120, bodies 100 to 111,
            // capsule 200, zone 5000), so events can be compared without handles.
            d.userData = static_cast<uint64_t>(blocks.size());
            blocks.push_back(world.CreateCollider(d));
        }
    }
    ColliderDesc zone = DefaultColliderDesc();
    zone.shape = BoxShape(glm::vec3(0.0f), glm::vec3(3.0f, 2.0f, 3.0f));
    zone.position = glm::vec3(2.0f, 1.0f, 2.0f);
    zone.isTrigger = true;
    zone.userData = 5000;
    world.CreateCollider(zone);

    std::vector<BodyHandle> bodies;
    for (int i = 0; i < 12; ++i) {
        BodyDesc d = DefaultBodyDesc();
        // Scattered by formula, not by a random generator, so both runs get the same start.
        d.position = glm::vec3(std::sin(i * 1.7f) * 3.0f, 1.0f + i * 0.7f, std::cos(i * 2.3f) * 3.0f);
        d.rotation = glm::angleAxis(i * 0.5f, glm::normalize(glm::vec3(1.0f, i, 2.0f)));
        d.angularVelocity = glm::vec3(i, -1.0f, 0.5f * i);
        const BodyHandle b = world.CreateBody(d);
        ColliderDesc c = DefaultColliderDesc();
        c.body = b;
        c.shape = i % 3 == 0 ? SphereShape(glm::vec3(0.0f), 0.3f) : BoxShape(glm::vec3(0.0f), glm::vec3(0.5f, 0.4f, 0.6f));
        c.userData = 100 + i;
        world.CreateCollider(c);
        bodies.push_back(b);
    }
    BodyDesc walker = DefaultBodyDesc();
    walker.position = glm::vec3(-3.0f, 1.0f, -3.0f);
    // Only the turn about y stays free, which keeps the capsule upright while it walks.
    walker.freezeRotation = AxisLocks{true, false, true};
    const BodyHandle capsule = world.CreateBody(walker);
    ColliderDesc c = DefaultColliderDesc();
    c.body = capsule;
    c.shape = CapsuleShape(glm::vec3(0.0f), 0.4f, 1.8f);
    c.userData = 200;
    world.CreateCollider(c);
    bodies.push_back(capsule);

    Trace t;
    for (int step = 0; step < 250; ++step) {
        const float a = step * 0.03f;
        const glm::vec3 v = world.Velocity(capsule);
        // Steers in a circle at 3 m/s but passes the current v.y through; a zero there would
        // cancel gravity's pull at every step.
        world.SetVelocity(capsule, glm::vec3(3.0f * std::cos(a), v.y, 3.0f * std::sin(a)));
        // Index 60 is 5 * 11 + 5, the centre block at x = z = 0.
        if (step == 120) world.SetColliderEnabled(blocks[60], false);
        if (step == 150) world.AddExplosionForce(bodies[3], 40.0f, glm::vec3(0.0f), 6.0f, 1.0f, ForceMode::Impulse);
        if (step == 180) {
            world.SetPose(bodies[5], world.Position(bodies[1]) + glm::vec3(0.0f, 1.5f, 0.0f),
                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        world.Step(kDt);
        for (BodyHandle b : bodies) {
            t.positions.push_back(world.Position(b));
            t.rotations.push_back(world.Rotation(b));
        }
        for (const ContactEvent& e : world.Events()) {
            t.events.push_back(e.type);
            // Packs the pair into one number, keeping its order: 100 and 60 give 10000060. Unique
            // as long as the second number stays below 100000.
            t.eventData.push_back(e.userDataA * 100000 + e.userDataB);
        }
    }
    return t;
}

TEST(PhysicsDeterminism, TheSameSceneTwiceGivesIdenticalPosesAfterEveryStep) {
    const Trace first = RunScene();
    const Trace second = RunScene();
    // Must hold before the loop, which indexes the second run by the first run's length.
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (size_t i = 0; i < first.positions.size(); ++i) {
        // Exact comparison on purpose, with no tolerance; it stops at the first sample that
        // differs, which tells the step and the body.
        ASSERT_EQ(first.positions[i], second.positions[i]) << "sample " << i;
        ASSERT_EQ(first.rotations[i], second.rotations[i]) << "sample " << i;
    }
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.eventData, second.eventData);
    // Two runs without events would also compare equal.
    EXPECT_GT(first.events.size(), 10u);  // the scene did collide
}

}  // namespace
}  // namespace isle::physics
