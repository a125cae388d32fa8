// Trigger and collision events, and the layer matrix's effect on contacts.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsFixture.h"

namespace isle::physics {
namespace {

// Places colliders and bodies, steps the world and checks the events each step leaves in Events().
// A trigger or contact pair reports only when its state changes, so the tests either look at one
// step's list or use Simulate, which hands back the events of a longer run. In each pair, a is the
// collider created first and b the later one, so the order of creation in a test decides which
// side it expects. The ball helper makes a weightless sphere that keeps its given velocity, which
// lets crossing times be worked out by hand.
BodyHandle CreateBall(PhysicsWorld& world, glm::vec3 position, glm::vec3 velocity, float radius, int layer = 0) {
    BodyDesc d = DefaultBodyDesc();
    d.useGravity = false;
    d.position = position;
    d.velocity = velocity;
    const BodyHandle body = world.CreateBody(d);
    ColliderDesc c = DefaultColliderDesc();
    c.shape = SphereShape(glm::vec3(0.0f), radius);
    c.body = body;
    c.layer = layer;
    world.CreateCollider(c);
    return body;
}

TEST_F(PhysicsTest, TriggerEnterAndExitComeInTheStepThatSeesThem) {
    // A step detects contacts at the poses it starts from, then integrates. So
    // the enter comes with the first step that starts inside, the exit with the
    // first that starts outside, never later.
    const ColliderHandle zone = CreateBlock(glm::vec3(0.0f), 0, true);  // x in [-0.5, 0.5]
    const BodyHandle ball = CreateBall(world, glm::vec3(-2.03f, 0.0f, 0.0f), glm::vec3(5.0f, 0.0f, 0.0f), 0.25f);
    // CreateBall returns the body, so the collider is looked up with a tiny sphere at the ball's
    // centre. Nothing else is near x = -2.03, so entry 0 is the ball; the query works before any
    // step has run.
    const ColliderHandle ballCollider = world.OverlapSphere(world.Position(ball), 0.01f)[0];
    // Touching means the centre is closer than half the block plus the radius, 0.5 + 0.25 = 0.75.
    // From -2.03 at 5 m/s the ball gets there after 1.28 m (0.256 s) and leaves after 2.78 m
    // (0.556 s).
    auto inside = [](float x) { return std::fabs(x) < 0.75f; };
    bool wasInside = false;
    int enters = 0, exits = 0;
    for (int step = 0; step < 40; ++step) {
        // Read before Step, because contacts are found at the starting pose; the position after
        // the step would place the change one step early.
        const bool startsInside = inside(world.Position(ball).x);
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) {
            EXPECT_EQ(e.a, zone);
            EXPECT_EQ(e.b, ballCollider);
            if (e.type == ContactEventType::TriggerEnter) {
                ++enters;
                EXPECT_TRUE(startsInside && !wasInside) << "step " << step;
            } else {
                ASSERT_EQ(e.type, ContactEventType::TriggerExit);
                ++exits;
                EXPECT_TRUE(!startsInside && wasInside) << "step " << step;
            }
        }
        // Holds the state the previous step started from, so an event is accepted only in the step
        // where the two differ.
        wasInside = startsInside;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(PhysicsTest, DisablingOrDestroyingAColliderInATriggerGivesAnExit) {
    CreateFloor(1);
    // The zone spans y 0 to 1, so its underside meets the floor's top. Two static colliders form
    // no pair, which is why the box's enter is the only one counted below.
    const ColliderHandle zone = CreateBlock(glm::vec3(0.0f, 0.5f, 0.0f), 0, true);
    const Box box = CreateBox(glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.5f));
    const std::vector<ContactEvent> settling = Simulate(4.0f);
    ASSERT_TRUE(world.IsSleeping(box.body));
    // Sleeping inside the zone is still inside: one enter, no exit.
    EXPECT_EQ(CountEvents(settling, ContactEventType::TriggerEnter), 1);
    EXPECT_EQ(CountEvents(settling, ContactEventType::TriggerExit), 0);

    // The change is reported by the next step, not by the call itself, and the pair ends even
    // though neither collider has moved.
    world.SetColliderEnabled(zone, false);
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactEventType::TriggerExit);
    EXPECT_EQ(world.Events()[0].a, zone);
    EXPECT_EQ(world.Events()[0].b, box.collider);

    // Nothing remembers the earlier overlap: a zone that comes back around the box counts as newly
    // entered.
    world.SetColliderEnabled(zone, true);
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactEventType::TriggerEnter);

    // Saved before the collider goes, since a dead handle no longer leads to its user data. The
    // exit event carries its own copy, which is all a listener has left to identify b.
    const uint64_t boxData = world.UserData(box.collider);
    world.DestroyCollider(box.collider);
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    const ContactEvent& exit = world.Events()[0];
    EXPECT_EQ(exit.type, ContactEventType::TriggerExit);
    EXPECT_EQ(exit.a, zone);
    EXPECT_FALSE(world.IsValid(exit.b));
    EXPECT_EQ(exit.userDataB, boxData);
    // The exit of a destroyed collider is given once and not repeated by later steps.
    Simulate(0.2f);
    EXPECT_TRUE(world.Events().empty());
}

TEST_F(PhysicsTest, AMovedStaticTriggerFindsASleepingBody) {
    CreateFloor(1);
    const Box box = CreateBox(glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.5f));
    // Starts 10 m away, so the box falls asleep without having met it.
    const ColliderHandle zone = CreateBlock(glm::vec3(10.0f, 0.5f, 0.0f), 0, true);
    Simulate(4.0f);
    ASSERT_TRUE(world.IsSleeping(box.body));
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // A sleeping body does not look for new contacts by moving, so the moved static has to bring
    // the pair to light.
    world.SetStaticPose(zone, glm::vec3(0.0f, 0.5f, 0.0f), none);
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactEventType::TriggerEnter);
    // The zone is b here because it was created after the box; being a trigger does not put it
    // first.
    EXPECT_EQ(world.Events()[0].b, zone);
    world.SetStaticPose(zone, glm::vec3(-10.0f, 0.5f, 0.0f), none);
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactEventType::TriggerExit);
}

TEST_F(PhysicsTest, CollisionEnterReportsTheLandingOncePerPairInCreationOrder) {
    const std::vector<ColliderHandle> floor = CreateFloor(3);
    // CreateFloor(3) gives 7 x 7 blocks with x as the outer index: blockAt(-2, 0) is 1 * 7 + 3 =
    // 10 and blockAt(2, 0) is 5 * 7 + 3 = 38.
    auto blockAt = [&floor](int x, int z) { return floor[(x + 3) * 7 + (z + 3)]; };
    // The right box is made first on purpose. Floor block 10 under the left box is older than
    // block 38, so the left landing must still be listed first. Each box is 0.8 m wide and centred
    // on a 1 m block, so it touches just one.
    const Box right = CreateBox(glm::vec3(2.0f, 2.0f, 0.0f), glm::vec3(0.8f));
    const Box left = CreateBox(glm::vec3(-2.0f, 2.0f, 0.0f), glm::vec3(0.8f));
    std::vector<ContactEvent> landing;
    for (int i = 0; i < 100 && landing.empty(); ++i) {
        world.Step(kDt);
        // Copied, because the next step puts its own events in the world's list.
        landing = world.Events();
    }
    // Both land in the same step; events sort by the colliders' creation order.
    ASSERT_EQ(landing.size(), 2u);
    EXPECT_EQ(landing[0].a, blockAt(-2, 0));
    EXPECT_EQ(landing[0].b, left.collider);
    EXPECT_EQ(landing[1].a, blockAt(2, 0));
    EXPECT_EQ(landing[1].b, right.collider);
    for (const ContactEvent& e : landing) {
        EXPECT_EQ(e.type, ContactEventType::CollisionEnter);
        EXPECT_EQ(e.userDataA, world.UserData(e.a));
        EXPECT_EQ(e.userDataB, world.UserData(e.b));
        EXPECT_GT(e.normal.y, 0.99f);                // from the block up into the box
        EXPECT_LT(e.relativeVelocity.y, -5.0f);      // the box came down at ~5.6 m/s
        EXPECT_NEAR(e.point.y, 0.0f, 0.12f);         // within the last step's fall (~0.11 m)
    }
    // The contact point has to lie under the box, which reaches 0.4 m to either side of x = 2.
    EXPECT_NEAR(landing[1].point.x, 2.0f, 0.4f);
    // Resting afterwards is not a new collision.
    EXPECT_EQ(CountEvents(Simulate(3.0f), ContactEventType::CollisionEnter), 0);
}

TEST_F(PhysicsTest, ATriggerOnABodyFollowsItAndIgnoresItsOwnBody) {
    const std::vector<ColliderHandle> floor = CreateFloor(2);
    BodyDesc d = DefaultBodyDesc();
    d.useGravity = false;
    d.position = glm::vec3(0.0f, 3.0f, 0.0f);
    const BodyHandle body = world.CreateBody(d);
    ColliderDesc c = DefaultColliderDesc();
    c.body = body;
    c.shape = BoxShape(glm::vec3(0.0f), glm::vec3(0.5f));
    const ColliderHandle solid = world.CreateCollider(c);
    c.shape = SphereShape(glm::vec3(0.0f), 1.0f);
    // The same description is reused, so this is set only after the solid box has been created
    // from it.
    c.isTrigger = true;
    const ColliderHandle sense = world.CreateCollider(c);

    EXPECT_TRUE(Simulate(0.1f).empty());  // overlapping its own box is no event
    // At y = 0.8 the 1 m sphere reaches down to -0.2 while the box's underside stays at 0.3, so
    // only the trigger meets the floor.
    world.SetPosition(body, glm::vec3(0.0f, 0.8f, 0.0f));
    world.Step(kDt);
    const std::vector<ContactEvent> events = world.Events();
    ASSERT_FALSE(events.empty());
    for (const ContactEvent& e : events) {
        EXPECT_EQ(e.type, ContactEventType::TriggerEnter);
        EXPECT_EQ(e.b, sense);
        EXPECT_NE(e.a, solid);
        EXPECT_NE(std::find(floor.begin(), floor.end(), e.a), floor.end());
    }
}

TEST_F(PhysicsTest, TheLayerMatrixGatesContactsAndTriggersAtRunTime) {
    CreateFloor(2, 2);
    const Box first = CreateBox(glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(0.8f), DefaultBodyDesc(), 1);
    Simulate(3.0f);
    ASSERT_NEAR(world.Position(first.body).y, 0.4f, 0.02f);

    world.SetLayerCollision(1, 2, false);
    // Set with (1, 2) and read with (2, 1): the table is symmetric.
    EXPECT_FALSE(world.LayersCollide(2, 1));
    const Box other = CreateBox(glm::vec3(1.0f, 0.6f, 0.0f), glm::vec3(0.8f), DefaultBodyDesc(), 3);
    // One second of free fall is about 4.9 m, well past the -2 checked below.
    Simulate(1.0f);
    EXPECT_LT(world.Position(first.body).y, -2.0f);             // the resting pair was dropped
    EXPECT_NEAR(world.Position(other.body).y, 0.4f, 0.02f);     // other layers unaffected

    // Triggers obey the same table.
    const ColliderHandle zone = CreateBlock(glm::vec3(10.0f, 0.0f, 0.0f), 2, true);
    // Both balls cross the zone, at different times so that they never meet.
    CreateBall(world, glm::vec3(6.0f, 0.0f, 0.0f), glm::vec3(5.0f, 0.0f, 0.0f), 0.2f, 1);
    // This ball is in the zone from about 0.31 s to 0.49 s (2.3 m and 3.7 m at 7.5 m/s); the other
    // arrives at 0.66 s (3.3 m at 5 m/s).
    CreateBall(world, glm::vec3(10.0f, 0.0f, 3.0f), glm::vec3(0.0f, 0.0f, -7.5f), 0.2f, 4);
    const std::vector<ContactEvent> events = Simulate(1.2f);
    int zoneEnters = 0;
    for (const ContactEvent& e : events) {
        // The ball also leaves the zone within the 1.2 s, so its exit is in the list too.
        if (e.type != ContactEventType::TriggerEnter) continue;
        EXPECT_EQ(e.a, zone);
        EXPECT_EQ(world.ColliderLayer(e.b), 4);
        ++zoneEnters;
    }
    EXPECT_EQ(zoneEnters, 1);
}

}  // namespace
}  // namespace isle::physics
