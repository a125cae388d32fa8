// Teleports (SetPose, and MovePosition of a dynamic body): the body lands where
// it was put, keeps nothing of the contacts it had, and what rested on it falls.

#include <algorithm>
#include <vector>

#include "platform/physics/PhysicsFixture.h"

namespace isle::physics {
namespace {

constexpr float kG = 9.81f;
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// A walker: an upright capsule whose feet are at the body's origin.
BodyHandle CreateWalker(PhysicsWorld& world, glm::vec3 position) {
    BodyDesc d = DefaultBodyDesc();
    d.position = position;
    d.freezeRotation = AxisLocks{true, true, true};
    const BodyHandle body = world.CreateBody(d);
    ColliderDesc c = DefaultColliderDesc();
    c.body = body;
    c.shape = CapsuleShape(glm::vec3(0.0f, 0.9f, 0.0f), 0.35f, 1.8f);
    world.CreateCollider(c);
    return body;
}

TEST_F(PhysicsTest, ATeleportedWalkerLandsWhereItWasPutAndTheOthersStayPut) {
    struct Case {
        const char* name;
        glm::vec3 offset;  // from where the walker stood
        bool viaMovePosition;
    };
    // Straight down through the block it stood on is the jump whose old
    // contact stays plausible to Bullet (it only deepens along its normal).
    const Case cases[] = {
        {"down through the floor", {0.0f, -60.0f, 0.0f}, false},
        {"down, by MovePosition", {0.0f, -60.0f, 0.0f}, true},
        {"far away, up in the air", {100.0f, 20.0f, 100.0f}, false},
    };
    constexpr int kWalkers = 4;
    for (const Case& c : cases) {
        for (bool asleep : {false, true}) {
            // Each walker in turn: which of the pairs Bullet happens to clean up
            // in a step must not matter.
            for (int moved = 0; moved < kWalkers; ++moved) {
                SCOPED_TRACE(testing::Message() << c.name << (asleep ? ", asleep" : ", awake") << ", walker " << moved);
                PhysicsWorld fresh;
                std::swap(world, fresh);
                CreateFloor();
                std::vector<BodyHandle> walkers;
                for (int i = 0; i < kWalkers; ++i) {
                    walkers.push_back(CreateWalker(world, glm::vec3(2 * i - 3, 0.0f, 0.0f)));
                }
                Simulate(asleep ? 2.5f : 0.2f);
                for (BodyHandle w : walkers) ASSERT_EQ(world.IsSleeping(w), asleep);

                const BodyHandle w = walkers[moved];
                const glm::vec3 target = world.Position(w) + c.offset;
                if (c.viaMovePosition) {
                    world.MovePosition(w, target);
                } else {
                    world.SetPose(w, target, kIdentity);
                }
                world.Step(kDt);
                // One step of free fall from the target, nothing more.
                EXPECT_NEAR(world.Position(w).y, target.y - kG * kDt * kDt, 1e-4f);
                EXPECT_NEAR(world.Velocity(w).y, -kG * kDt, 1e-4f);
                EXPECT_NEAR(world.Position(w).x, target.x, 1e-4f);
                for (BodyHandle other : walkers) {
                    if (other == w) continue;
                    EXPECT_EQ(world.IsSleeping(other), asleep);
                    EXPECT_NEAR(world.Position(other).y, 0.0f, 1e-3f);
                }
            }
        }
    }
}

TEST_F(PhysicsTest, WhatRestedOnATeleportedBodyFallsToTheFloor) {
    struct Case {
        const char* name;
        bool kinematic;
        glm::vec3 offset;  // of the supporting box
    };
    const Case cases[] = {
        // Sideways: the resting box must wake rather than float, asleep, in the air.
        {"dynamic support moved aside", false, {3.0f, 0.0f, 0.0f}},
        // Up past the resting box: it must not be thrown up with it.
        {"kinematic support moved up", true, {0.0f, 60.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Several stacks, each support moved in turn, as above.
        for (int moved = 0; moved < 3; ++moved) {
            SCOPED_TRACE(testing::Message() << c.name << ", stack " << moved);
            PhysicsWorld fresh;
            std::swap(world, fresh);
            CreateFloor();
            BodyDesc support = DefaultBodyDesc();
            support.isKinematic = c.kinematic;
            std::vector<Box> supports;
            std::vector<Box> tops;
            for (int i = 0; i < 3; ++i) {
                const float x = 2.0f * i - 2.0f;
                supports.push_back(CreateBox(glm::vec3(x, 0.5f, -2.0f), glm::vec3(1.0f), support));
                tops.push_back(CreateBox(glm::vec3(x, 1.4f, -2.0f), glm::vec3(0.8f)));
            }
            Simulate(3.0f);
            const Box& top = tops[moved];
            const float restingY = world.Position(top.body).y;
            ASSERT_NEAR(restingY, 1.4f, 0.02f);
            if (!c.kinematic) {
                ASSERT_TRUE(world.IsSleeping(top.body));
            }

            world.SetPose(supports[moved].body, world.Position(supports[moved].body) + c.offset, kIdentity);
            float highest = restingY;
            for (int i = 0; i < 50; ++i) {
                world.Step(kDt);
                highest = std::max(highest, world.Position(top.body).y);
            }
            EXPECT_LT(highest, restingY + 0.01f);
            EXPECT_NEAR(world.Position(top.body).y, 0.4f, 0.02f);  // on the floor
            for (int i = 0; i < 3; ++i) {
                if (i != moved) {
                    EXPECT_NEAR(world.Position(tops[i].body).y, restingY, 0.02f);
                }
            }
        }
    }
}

}  // namespace
}  // namespace isle::physics
