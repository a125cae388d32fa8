// Rigid-body motion: forces, gravity, drag, locks, kinematic bodies, sleeping.

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsFixture.h"

namespace isle::physics {
namespace {

// Force and Acceleration wait for the step and scale with dt, giving 0.1 and 0.2 m/s here; Impulse
// and VelocityChange act at once, giving 5 and 10. Force and Impulse are divided by the mass, the
// other two are not.
TEST_F(PhysicsTest, ForceModesChangeVelocityByTheRightAmount) {
    struct Case {
        ForceMode mode;
        bool immediate;  // visible before the step
        float expectedDv;
    };
    // Mass 2, vector (10, 0, 0), dt 0.02.
    const Case cases[] = {
        {ForceMode::Force, false, 10.0f * kDt / 2.0f},
        {ForceMode::Acceleration, false, 10.0f * kDt},
        {ForceMode::Impulse, true, 10.0f / 2.0f},
        {ForceMode::VelocityChange, true, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        BodyDesc d = Weightless();
        d.mass = 2.0f;
        d.velocity = glm::vec3(1.0f, 0.0f, 0.0f);
        // Each mode gets its own height, 50 m apart, because a destroyed body leaves its collider
        // behind as a static.
        const Box box = CreateBox(glm::vec3(0.0f, 50.0f * static_cast<float>(c.mode), 0.0f), glm::vec3(1.0f), d);
        world.AddForce(box.body, glm::vec3(10.0f, 0.0f, 0.0f), c.mode);
        EXPECT_NEAR(world.Velocity(box.body).x, c.immediate ? 1.0f + c.expectedDv : 1.0f, 1e-5f);
        world.Step(kDt);
        EXPECT_NEAR(world.Velocity(box.body).x, 1.0f + c.expectedDv, 1e-5f);
        world.Step(kDt);  // a force lasts one step only
        EXPECT_NEAR(world.Velocity(box.body).x, 1.0f + c.expectedDv, 1e-5f);
        world.DestroyBody(box.body);
    }
}

// The impulse gives 2 / 1 = 2 rad/s at once. The acceleration then adds 50 * 0.02 = 1 rad/s during
// the step, making 3. Weightless() turns angular drag off, which would otherwise eat into both.
TEST_F(PhysicsTest, TorqueModesChangeAngularVelocity) {
    BodyDesc d = Weightless();
    d.mass = 6.0f;  // unit box: inertia m/6 = 1 about every axis
    const Box box = CreateBox(glm::vec3(0.0f), glm::vec3(1.0f), d);
    world.AddTorque(box.body, glm::vec3(0.0f, 2.0f, 0.0f), ForceMode::Impulse);
    EXPECT_NEAR(world.AngularVelocity(box.body).y, 2.0f, 1e-4f);
    world.AddTorque(box.body, glm::vec3(0.0f, 50.0f, 0.0f), ForceMode::Acceleration);
    world.Step(kDt);
    EXPECT_NEAR(world.AngularVelocity(box.body).y, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, WithoutGravityABodyStaysStill) {
    const Box box = CreateBox(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(1.0f), Weightless());
    Simulate(1.0f);
    // Exact equality: not even rounding may move a body that nothing acts on.
    EXPECT_EQ(world.Position(box.body), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(world.Velocity(box.body), glm::vec3(0.0f));
}

// Over 50 steps the fall is 9.81 * 0.0004 * 1275 = 5.003 m against the ideal 4.905 m. The gap of
// 0.098 m is why the position tolerance is as wide as 0.12.
TEST_F(PhysicsTest, AFallingBodyFollowsHalfGTSquared) {
    BodyDesc d = DefaultBodyDesc();
    const Box box = CreateBox(glm::vec3(0.0f, 100.0f, 0.0f), glm::vec3(1.0f), d);
    Simulate(1.0f);
    EXPECT_NEAR(world.Velocity(box.body).y, -9.81f, 1e-3f);
    // Semi-implicit Euler falls g*dt^2*n(n+1)/2: 2% more than g t^2 / 2 at 50 steps.
    EXPECT_NEAR(world.Position(box.body).y, 100.0f - 0.5f * 9.81f, 0.12f);
}

// Each step divides velocity by 1 + drag * dt, so ten steps take 10 m/s to 10 / 1.04^10 = 6.756.
// Multiplying by 1 - drag * dt instead would give 6.648 and fail, so the formula itself is pinned
// down, not just the slowing.
TEST_F(PhysicsTest, DragDividesVelocityEachStep) {
    BodyDesc d = Weightless();
    d.drag = 2.0f;
    d.angularDrag = 5.0f;
    d.velocity = glm::vec3(10.0f, 0.0f, 0.0f);
    d.angularVelocity = glm::vec3(0.0f, 4.0f, 0.0f);
    const Box box = CreateBox(glm::vec3(0.0f), glm::vec3(1.0f), d);
    Simulate(10 * kDt);
    EXPECT_NEAR(world.Velocity(box.body).x, 10.0f / std::pow(1.0f + 2.0f * kDt, 10.0f), 1e-4f);
    EXPECT_NEAR(world.AngularVelocity(box.body).y, 4.0f / std::pow(1.0f + 5.0f * kDt, 10.0f), 1e-4f);
}

TEST_F(PhysicsTest, ABoxLandsAndRestsOnAFloorOfBlocks) {
    CreateFloor();
    // Off centre so that the box spans the seams at x = 0.5 and z = -0.5 and rests on four blocks
    // at once. Its half height of 0.4 is the height expected at rest.
    const Box box = CreateBox(glm::vec3(0.2f, 3.0f, -0.3f), glm::vec3(0.8f));
    Simulate(3.0f);
    EXPECT_NEAR(world.Position(box.body).y, 0.4f, 0.02f);
    EXPECT_NEAR(world.Position(box.body).x, 0.2f, 0.02f);
    EXPECT_LT(glm::length(world.Velocity(box.body)), 0.05f);
    // Sleep needs a spell of rest first, so it is checked only after three more seconds.
    Simulate(3.0f);
    EXPECT_TRUE(world.IsSleeping(box.body));
}

// The step's passes over moving objects keep their own list of them, in
// Bullet's object order; every change to that order must reach it, or a body
// left out is never solved and drops through the floor. (Debug builds also
// check the list against Bullet's at every step.)
TEST_F(PhysicsTest, BodiesLandWhateverHappensToTheListOfObjectsAroundThem) {
    // The two blocks taken out below lie in the corner at x = z = -3 and next to it, away from the
    // boxes, which all fall along z = 0 and keep their floor.
    std::vector<ColliderHandle> floor = CreateFloor(3);
    std::vector<Box> boxes;
    // Drops land 1 m apart and are 0.8 m wide, so neighbours don't touch.
    auto drop = [&](float x) { boxes.push_back(CreateBox(glm::vec3(x, 2.0f, 0.0f), glm::vec3(0.8f))); };
    drop(-2.0f);
    Simulate(0.1f);
    // Removing early objects moves the last ones (bodies) into their places.
    world.SetColliderEnabled(floor.front(), false);
    world.DestroyCollider(floor[1]);
    drop(-1.0f);
    world.SetKinematic(boxes[0].body, true);  // out and back in as kinematic
    Simulate(0.1f);
    world.SetKinematic(boxes[0].body, false);
    drop(0.0f);
    // Three metres off the row in z, so the collider it leaves hanging in the air is in nobody's
    // way.
    const Box gone = CreateBox(glm::vec3(3.0f, 2.0f, 3.0f));
    ColliderDesc sensor = DefaultColliderDesc();
    sensor.isTrigger = true;
    sensor.body = boxes[2].body;
    world.CreateCollider(sensor);  // a trigger object following a body
    Simulate(0.1f);
    world.DestroyBody(gone.body);  // its collider stays, as a static
    world.SetColliderEnabled(floor.front(), true);
    drop(1.0f);
    // Long enough for the last box to fall and settle. Every box must then rest at its half
    // height; one missing from the list would be far below the floor.
    Simulate(3.0f);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(world.Position(boxes[i].body).y, 0.4f, 0.02f) << "box " << i;
        EXPECT_LT(glm::length(world.Velocity(boxes[i].body)), 0.05f) << "box " << i;
    }
}

// A ram of mass 50 hits the wall at 8 m/s and the wall must not move at all; then the wall moves
// and the ram must give way.
TEST_F(PhysicsTest, KinematicBodiesAreNotPushedButPush) {
    CreateFloor(4);
    BodyDesc k = DefaultBodyDesc();
    k.isKinematic = true;
    const Box wall = CreateBox(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(1.0f), k);
    BodyDesc fast = DefaultBodyDesc();
    fast.mass = 50.0f;
    fast.velocity = glm::vec3(8.0f, 0.0f, 0.0f);
    const Box ram = CreateBox(glm::vec3(-3.0f, 0.5f, 0.0f), glm::vec3(0.9f), fast);
    int wallHits = 0;
    for (const ContactEvent& e : Simulate(1.0f)) {
        // Enter comes once per touching pair, so lasting contact still counts as one hit. The wall
        // may be on either side of the pair here; the check below then requires the ram as b.
        if (e.type != ContactEventType::CollisionEnter || (e.a != wall.collider && e.b != wall.collider)) continue;
        EXPECT_EQ(e.b, ram.collider);  // kinematic against the static floor is no collision
        ++wallHits;
    }
    EXPECT_EQ(wallHits, 1);
    EXPECT_EQ(world.Position(wall.body), glm::vec3(0.0f, 0.5f, 0.0f));
    // The wall's face is at -0.5 and the ram is 0.45 deep from its centre, so touching means x =
    // -0.95; the bound leaves 0.05 for overlap.
    EXPECT_LT(world.Position(ram.body).x, -0.9f);

    // Moving the kinematic body sweeps the dynamic one along.
    for (int i = 1; i <= 25; ++i) {
        // 0.04 m per step is 2 m/s, ending at x = -1 after 25 steps. The ram's centre must then be
        // near -1.95 or beyond.
        world.MovePosition(wall.body, glm::vec3(-0.04f * static_cast<float>(i), 0.5f, 0.0f));
        world.Step(kDt);
    }
    EXPECT_NEAR(world.Position(wall.body).x, -1.0f, 1e-5f);
    EXPECT_LT(world.Position(ram.body).x, -1.8f);
}

TEST_F(PhysicsTest, SwitchingKinematicAtRunTime) {
    const Box box = CreateBox(glm::vec3(0.0f, 10.0f, 0.0f));
    world.SetKinematic(box.body, true);
    Simulate(0.5f);
    // No gravity acts while the body is kinematic, so the height is exactly unchanged.
    EXPECT_EQ(world.Position(box.body).y, 10.0f);
    world.SetKinematic(box.body, false);
    Simulate(0.5f);
    // Half a second of free fall is about 1.3 m, which shows that the body is dynamic again.
    EXPECT_LT(world.Position(box.body).y, 9.0f);
}

TEST_F(PhysicsTest, RotationLocksHoldUnderAnOffCentreImpulse) {
    // The unlocked run proves that the impulse is strong enough to tip the capsule; without it the
    // locked run could pass for nothing.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        BodyDesc d = Weightless();
        if (locked) d.freezeRotation = AxisLocks{true, false, true};
        const BodyHandle body = world.CreateBody(d);
        ColliderDesc c = DefaultColliderDesc();
        // The shape sits 1 m above the body's origin, so the push below is aimed from the centre
        // of mass, not from the position.
        c.shape = CapsuleShape(glm::vec3(0.0f, 1.0f, 0.0f), 0.4f, 2.0f);
        c.body = body;
        world.CreateCollider(c);
        // Sideways at head height and a little off to the side: tips and spins.
        world.AddForceAtPosition(body, glm::vec3(3.0f, 0.0f, 1.0f), world.WorldCenterOfMass(body) + glm::vec3(0.2f, 0.9f, 0.0f),
                                 ForceMode::Impulse);
        Simulate(1.0f);
        // up.y is the cosine of the tilt: 0.95 means about 18 degrees.
        const glm::vec3 up = world.Rotation(body) * glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 w = world.AngularVelocity(body);
        if (locked) {
            EXPECT_NEAR(up.y, 1.0f, 1e-5f);
            EXPECT_EQ(w.x, 0.0f);
            EXPECT_EQ(w.z, 0.0f);
            EXPECT_GT(std::fabs(w.y), 0.1f);  // the free axis still turns
        } else {
            EXPECT_LT(up.y, 0.95f);
        }
        world.DestroyBody(body);
    }
}

// The y lock has to swallow both gravity and the 7 m/s kick exactly, while x still travels its 1 m
// in one second.
TEST_F(PhysicsTest, PositionLocksHoldAgainstGravityAndPushes) {
    BodyDesc d = DefaultBodyDesc();
    d.freezePosition = AxisLocks{false, true, false};
    const Box box = CreateBox(glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(1.0f), d);
    world.AddForce(box.body, glm::vec3(1.0f, 7.0f, 0.0f), ForceMode::VelocityChange);
    Simulate(1.0f);
    EXPECT_EQ(world.Position(box.body).y, 5.0f);
    EXPECT_NEAR(world.Position(box.body).x, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, RemovingTheBlockUnderARestingBodyMakesItFall) {
    // Among a few bodies and among many (the world finds who to wake in two ways).
    for (int crowd : {0, 80}) {
        for (bool destroy : {false, true}) {
            SCOPED_TRACE(testing::Message() << "destroy " << destroy << ", crowd " << crowd);
            for (int i = 0; i < crowd; ++i) CreateBox(glm::vec3(-50.0f - 2.0f * i, 20.0f, 30.0f), glm::vec3(0.5f));
            // Puts the four cases at x = 0, 20, 40 and 60, clear of what earlier ones left behind.
            const float x = 20.0f * destroy + 40.0f * (crowd > 0);
            const ColliderHandle block = CreateBlock(glm::vec3(x, -0.5f, 0.0f));
            const Box box = CreateBox(glm::vec3(x, 0.45f, 0.0f), glm::vec3(0.8f));
            Simulate(4.0f);
            // The wake-up check below means nothing unless the box was asleep first.
            ASSERT_TRUE(world.IsSleeping(box.body));
            if (destroy) {
                world.DestroyCollider(block);
            } else {
                world.SetColliderEnabled(block, false);
            }
            // Removing the support must wake the box at once, before any step runs; asleep, it
            // would hang in the air.
            EXPECT_FALSE(world.IsSleeping(box.body));
            Simulate(1.0f);
            EXPECT_LT(world.Position(box.body).y, -2.0f);
        }
    }
}

// Strength falls off linearly with the distance to the nearest point of the box, not to its
// centre: 7, 3, 0 and 3 m/s here. The upwards modifier turns the push but leaves its strength
// alone, as the last case shows.
TEST_F(PhysicsTest, ExplosionFallsOffWithDistanceAndLiftsWithTheModifier) {
    struct Case {
        glm::vec3 position;
        float upwards;
        float expectedSpeed;  // impulse 10 on mass 1
    };
    // Unit boxes; the explosion at the origin with radius 5. Closest points are
    // 1.5, 3.5 and 5.5 m away.
    const Case cases[] = {
        {{2.0f, 0.0f, 0.0f}, 0.0f, 10.0f * (1.0f - 1.5f / 5.0f)},
        {{4.0f, 0.0f, 0.0f}, 0.0f, 10.0f * (1.0f - 3.5f / 5.0f)},
        {{6.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
        {{0.0f, 0.0f, 4.0f}, 2.0f, 10.0f * (1.0f - 3.5f / 5.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.x + c.position.z);
        const Box box = CreateBox(c.position, glm::vec3(1.0f), Weightless());
        // An impulse shows in the velocity at once, so no step is needed, and the colliders left
        // by earlier cases can't interfere.
        world.AddExplosionForce(box.body, 10.0f, glm::vec3(0.0f), 5.0f, c.upwards, ForceMode::Impulse);
        const glm::vec3 v = world.Velocity(box.body);
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-4f);
        // The box out of range has zero velocity, which can't be normalized.
        if (c.expectedSpeed > 0.0f) {
            const glm::vec3 expectedDir = glm::normalize(c.position + glm::vec3(0.0f, c.upwards, 0.0f));
            EXPECT_GT(glm::dot(glm::normalize(v), expectedDir), 0.9999f);
        }
        world.DestroyBody(box.body);
    }
}

TEST_F(PhysicsTest, SleepingBodiesHoldStillUntilWoken) {
    const Box box = CreateBox(glm::vec3(0.0f, 10.0f, 0.0f));
    // Put to sleep in mid-air, where only sleep can be what holds it up.
    world.Sleep(box.body);
    EXPECT_TRUE(world.IsSleeping(box.body));
    Simulate(0.5f);
    EXPECT_EQ(world.Position(box.body).y, 10.0f);
    world.WakeUp(box.body);
    Simulate(0.5f);
    EXPECT_LT(world.Position(box.body).y, 9.0f);
}

// At 3 m per step the sphere is at x = 3, then at 6, and never overlaps the 0.1 m wall at x = 5 at
// the end of a step. Only the continuous check can notice the crossing.
TEST_F(PhysicsTest, ContinuousCollisionStopsAFastSmallBodyAtAThinWall) {
    for (bool ccd : {false, true}) {
        SCOPED_TRACE(ccd);
        ColliderDesc wall = DefaultColliderDesc();
        wall.shape = BoxShape(glm::vec3(0.0f), glm::vec3(0.1f, 4.0f, 4.0f));
        // Nothing is destroyed between the cases, so the second one plays out 100 m higher, with
        // its own wall.
        wall.position = glm::vec3(5.0f, 100.0f * ccd, 0.0f);
        world.CreateCollider(wall);
        BodyDesc d = Weightless();
        d.continuousCollision = ccd;
        d.velocity = glm::vec3(150.0f, 0.0f, 0.0f);  // 3 m per step
        d.position = glm::vec3(0.0f, 100.0f * ccd, 0.0f);
        const BodyHandle arrow = world.CreateBody(d);
        ColliderDesc c = DefaultColliderDesc();
        c.shape = SphereShape(glm::vec3(0.0f), 0.05f);
        c.body = arrow;
        world.CreateCollider(c);
        // Ten steps carry an unhindered sphere to x = 30, well past the bound of 10.
        Simulate(0.2f);
        if (ccd) {
            EXPECT_LT(world.Position(arrow).x, 5.0f);
        } else {
            EXPECT_GT(world.Position(arrow).x, 10.0f);
        }
    }
}

// Two equal colliders at x = 0 and x = 2, both at y = 1, put the centre of mass at (1, 1, 0),
// while the position stays the body's origin.
TEST_F(PhysicsTest, BodyPoseIsItsOriginWhileMassSitsAtTheColliders) {
    const BodyHandle body = world.CreateBody(Weightless());
    ColliderDesc c = DefaultColliderDesc();
    c.body = body;
    c.position = glm::vec3(0.0f, 1.0f, 0.0f);
    world.CreateCollider(c);
    c.position = glm::vec3(2.0f, 1.0f, 0.0f);
    world.CreateCollider(c);
    EXPECT_EQ(world.Position(body), glm::vec3(0.0f));
    EXPECT_NEAR(glm::length(world.WorldCenterOfMass(body) - glm::vec3(1.0f, 1.0f, 0.0f)), 0.0f, 1e-6f);
    // Turn a quarter about z: the centre of mass swings around the origin.
    world.SetPose(body, glm::vec3(5.0f, 0.0f, 0.0f), glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    EXPECT_NEAR(glm::length(world.Position(body) - glm::vec3(5.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    // The quarter turn takes the offset (1, 1) to (-1, 1); added to the origin at x = 5, that
    // gives (4, 1, 0).
    EXPECT_NEAR(glm::length(world.WorldCenterOfMass(body) - glm::vec3(4.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    // A spin about the centre of mass leaves it in place.
    world.SetAngularVelocity(body, glm::vec3(0.0f, 3.0f, 0.0f));
    Simulate(0.5f);
    EXPECT_NEAR(glm::length(world.WorldCenterOfMass(body) - glm::vec3(4.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, BouncinessAndFrictionAreAveragedPerPair) {
    struct Case {
        float bounciness;
        float friction;
        bool bounces;
        bool keepsSliding;
    };
    // Both colliders of a pair get the same value, so the average is that value: 0 in the first
    // case, 1 in the second.
    const Case cases[] = {{0.0f, 0.0f, false, true}, {1.0f, 1.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounciness);
        PhysicsWorld fresh;
        // Starts each case in an empty world. The old one, with its floor and boxes, goes away
        // with fresh at the end of the pass.
        std::swap(world, fresh);
        // The floor reaches x = 6.5; without friction the slider goes from -4 to about 4 in the
        // two seconds and stays on it.
        for (ColliderHandle block : CreateFloor(6)) {
            world.SetBounciness(block, c.bounciness);
            world.SetFriction(block, c.friction);
        }
        BodyDesc d = DefaultBodyDesc();
        // With all rotation locked the boxes can't tumble, so height shows only the bounce and
        // speed only the friction.
        d.freezeRotation = AxisLocks{true, true, true};
        const Box dropped = CreateBox(glm::vec3(-3.0f, 3.0f, -3.0f), glm::vec3(0.5f), d);
        const Box slider = CreateBox(glm::vec3(-4.0f, 0.26f, 3.0f), glm::vec3(0.5f), d);
        world.SetVelocity(slider.body, glm::vec3(4.0f, 0.0f, 0.0f));
        for (const Box& b : {dropped, slider}) {
            world.SetBounciness(b.collider, c.bounciness);
            world.SetFriction(b.collider, c.friction);
        }
        float highestAfterBounce = 0.0f;
        bool landed = false;
        for (int i = 0; i < 100; ++i) {
            world.Step(kDt);
            const float y = world.Position(dropped.body).y;
            // The first upward velocity marks the landing. Heights before it don't count, or the
            // starting height of 3 would always win.
            if (world.Velocity(dropped.body).y > 0.0f) landed = true;
            if (landed) highestAfterBounce = std::max(highestAfterBounce, y);
        }
        if (c.bounces) {
            // The fall takes about 0.75 s and the rise as long again, so the top of the bounce
            // lies within the two seconds.
            EXPECT_GT(highestAfterBounce, 2.0f);
        } else {
            EXPECT_LT(highestAfterBounce, 0.5f);
        }
        if (c.keepsSliding) {
            EXPECT_GT(world.Velocity(slider.body).x, 3.9f);
        } else {
            EXPECT_LT(world.Velocity(slider.body).x, 0.1f);
        }
    }
}

}  // namespace
}  // namespace isle::physics
