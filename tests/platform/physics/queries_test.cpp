// Sphere overlap, sphere check and ray cast against the world.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsFixture.h"
#include "platform/core/Log.h"

namespace isle::physics {
namespace {

// Checks sphere and ray queries against distances worked out by hand or against a plain walk over
// the same colliders. OverlapSphere lists what it touches in creation order, and the filtered
// queries are held to that list: FirstSphere must return its first accepted entry and AnySphere
// must say whether there is one. Triggers are found like solid colliders, while disabled ones are
// not. Later tests move, reshape, attach and destroy colliders and then query again, because an
// answer must reflect where a collider is now.
TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
    const ColliderHandle right = CreateBlock(glm::vec3(3.0f, 0.0f, 0.0f));
    const ColliderHandle trigger = CreateBlock(glm::vec3(-3.0f, 0.0f, 0.0f), 4, true);
    const Box middle = CreateBox(glm::vec3(0.0f), glm::vec3(1.0f), Weightless(), 2);
    CreateBlock(glm::vec3(0.0f, 0.0f, -10.0f));
    ColliderDesc off = DefaultColliderDesc();
    off.position = glm::vec3(1.0f, 0.0f, 0.0f);
    off.enabled = false;
    world.CreateCollider(off);

    using List = std::vector<ColliderHandle>;
    // Both blocks have their near face 2.5 m from the origin, inside the 2.6 m radius. The
    // disabled collider at x = 1 is closer, yet absent.
    EXPECT_EQ(world.OverlapSphere(glm::vec3(0.0f), 2.6f), (List{right, trigger, middle.collider}));
    EXPECT_EQ(world.OverlapSphere(glm::vec3(0.0f), 2.6f, ~(1u << 4)), (List{right, middle.collider}));
    EXPECT_TRUE(world.CheckSphere(glm::vec3(0.0f), 2.6f, 1u << 4));
    EXPECT_FALSE(world.CheckSphere(glm::vec3(0.0f), 2.6f, 1u << 7));

    // Exact against the shape, not its bounds: the block's corner (3.5, 0.5, 0)
    // is 0.8485 m from this centre.
    const glm::vec3 nearCorner(4.1f, 1.1f, 0.0f);
    // The sphere's extent reaches x = 3.26 and y = 0.26, well into the block's bounds, so a test
    // on bounds alone would report a hit here.
    EXPECT_TRUE(world.OverlapSphere(nearCorner, 0.84f).empty());
    EXPECT_FALSE(world.CheckSphere(nearCorner, 0.84f));
    EXPECT_EQ(world.OverlapSphere(nearCorner, 0.85f), (List{right}));

    // A body is found where it went, right after the step that moved it.
    world.SetVelocity(middle.body, glm::vec3(0.0f, 0.0f, 50.0f));
    // 50 m/s for 0.2 s carries the weightless box 10 m, to the point probed next.
    Simulate(0.2f);
    EXPECT_EQ(world.OverlapSphere(glm::vec3(0.0f, 0.0f, 10.0f), 0.1f), (List{middle.collider}));
    EXPECT_FALSE(world.CheckSphere(glm::vec3(0.0f), 0.4f));
}

// The filtered queries must agree with a walk over OverlapSphere's list,
// whatever order the broadphase visits colliders in: blocks are made in an
// order unrelated to where they lie, and bodies sit among them.
TEST_F(PhysicsTest, FilteredSphereQueriesAgreeWithTheOverlapList) {
    constexpr int kSide = 7;
    constexpr int kBlocks = kSide * kSide;
    for (int i = 0; i < kBlocks; ++i) {
        // For example i = 1 gives cell 17 at x = 0, z = -1, and i = 2 gives cell 34 at x = 3, z =
        // 1, so blocks made one after the other are not neighbours.
        const int cell = (i * 17) % kBlocks;  // 17 is prime to 49: every cell once
        const ColliderHandle h = CreateBlock(glm::vec3(cell % kSide - 3, -0.5f, cell / kSide - 3), i % 2, i % 5 == 0);
        // User data equals the creation index, so a rule can accept by age. The four bodies
        // continue the count with 49 to 52.
        world.SetUserData(h, uint64_t(i));
    }
    for (int i = 0; i < 4; ++i) {
        const Box box = CreateBox(glm::vec3(1.5f - i, 0.6f, 0.5f * i - 1.0f), glm::vec3(1.0f), Weightless(), i % 2);
        world.SetUserData(box.collider, uint64_t(kBlocks + i));
    }
    Simulate(0.1f);  // the broadphase settles what stays put into a tree of its own

    struct Rule {
        const char* name;
        uint32_t mask;
        std::function<bool(uint64_t)> accept;
    };
    // "none" makes a query run through every candidate, and the last two rules make it pass over
    // older colliders before it finds one to accept.
    const Rule rules[] = {
        {"all", kAllLayers, [](uint64_t) { return true; }},
        {"none", kAllLayers, [](uint64_t) { return false; }},
        {"every third", kAllLayers, [](uint64_t u) { return u % 3 == 1; }},
        {"late ones on layer 1", 1u << 1, [](uint64_t u) { return u > 30; }},
    };
    // Counts the probes where something was accepted; without it the loops could pass by comparing
    // one empty answer with another.
    int agreedOnSome = 0;
    for (const Rule& rule : rules) {
        for (float x = -4.0f; x <= 4.0f; x += 0.7f) {
            for (float z = -4.0f; z <= 4.0f; z += 0.9f) {
                for (float radius : {0.0f, 0.3f, 1.2f, 2.5f}) {
                    const glm::vec3 centre(x, 0.1f, z);
                    // The expected answer is the first accepted entry of the creation-ordered
                    // list, or null if there is none.
                    ColliderHandle expected{};
                    for (ColliderHandle h : world.OverlapSphere(centre, radius, rule.mask))
                        if (rule.accept(world.UserData(h))) {
                            expected = h;
                            break;
                        }
                    std::vector<ColliderHandle> asked;
                    // Records each collider the query offers, and checks that the user data passed
                    // along belongs to that handle.
                    const auto test = [&](ColliderHandle h, uint64_t userData) {
                        EXPECT_EQ(userData, world.UserData(h));
                        asked.push_back(h);
                        return rule.accept(userData);
                    };
                    const auto where = ::testing::Message() << rule.name << " at (" << x << ", " << z << ") r " << radius;
                    // The broadphase may visit a younger match first, so FirstSphere may accept
                    // several before it knows the oldest. That is why the number of acceptances is
                    // checked for AnySphere only.
                    EXPECT_EQ(world.FirstSphere(centre, radius, rule.mask, test), expected) << where;
                    const auto listed = world.OverlapSphere(centre, radius, rule.mask);
                    // The filter must not be asked about a collider outside the sphere or the
                    // mask.
                    for (ColliderHandle h : asked)
                        EXPECT_NE(std::find(listed.begin(), listed.end(), h), listed.end()) << where;
                    // Emptied so that the checks below see only what AnySphere asked.
                    asked.clear();
                    EXPECT_EQ(world.AnySphere(centre, radius, rule.mask, test), !expected.IsNull()) << where;
                    // It stops at the first that passes.
                    if (!expected.IsNull()) {
                        // The accepted collider is the last one asked and, by the count that
                        // follows, the only accepted one.
                        EXPECT_TRUE(rule.accept(world.UserData(asked.back()))) << where;
                        EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                                                [&](ColliderHandle h) { return rule.accept(world.UserData(h)); }),
                                  1)
                            << where;
                        ++agreedOnSome;
                    }
                }
            }
        }
    }
    EXPECT_GT(agreedOnSome, 100);

    // A bad sphere is refused as OverlapSphere refuses it, without asking.
    ScopedLogCapture logs;
    bool asked = false;
    // The assignment both records the call and returns true, so a query that did ask would also
    // report a hit and fail the checks below.
    const auto any = [&](ColliderHandle, uint64_t) { return asked = true; };
    EXPECT_FALSE(world.AnySphere(glm::vec3(0.0f), -1.0f, kAllLayers, any));
    EXPECT_TRUE(world.FirstSphere(glm::vec3(NAN), 1.0f, kAllLayers, any).IsNull());
    EXPECT_FALSE(asked);
    EXPECT_TRUE(logs.Contains("AnySphere"));
    EXPECT_TRUE(logs.Contains("FirstSphere"));
}

// Static colliders keep their bounds in the broadphase up to date through
// every change they go through, so that queries find them where they are
// now and not where they were: checked against each collider's own shape.
TEST_F(PhysicsTest, SphereChecksFollowStaticCollidersThatMoveChangeOrGo) {
    std::vector<ColliderHandle> blocks;
    // Centres run from x = -7 to 7 in steps of 2, leaving 1 m gaps in which a check must find
    // nothing.
    for (int i = 0; i < 8; ++i) blocks.push_back(CreateBlock(glm::vec3(2.0f * i - 7.0f, -0.5f, 0.0f)));
    const Box body = CreateBox(glm::vec3(0.0f, 5.0f, 6.0f), glm::vec3(1.0f), Weightless());
    const glm::quat turned = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)));
    // Floats near 3e6 are 0.25 apart, so bounds and probes are rounded coarsely here.
    const glm::vec3 far(3.0e6f, 0.0f, 0.0f);
    std::vector<ColliderHandle> all = blocks;
    all.push_back(body.collider);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes build on each other and run in this order: block 2 must be disabled before it is
    // enabled again, and block 5 must be on the body before it is made static.
    const Change changes[] = {
        {"as made", [] {}},
        {"moved", [&] { world.SetStaticPose(blocks[0], glm::vec3(-7.0f, -0.5f, 5.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }},
        {"turned", [&] { world.SetStaticPose(blocks[1], glm::vec3(-5.0f, 0.5f, 0.0f), turned); }},
        {"disabled", [&] { world.SetColliderEnabled(blocks[2], false); }},
        {"enabled again", [&] { world.SetColliderEnabled(blocks[2], true); }},
        {"destroyed", [&] { world.DestroyCollider(blocks[3]); }},
        {"grown to a slab", [&] { world.SetColliderShape(blocks[4], BoxShape(glm::vec3(0.0f), glm::vec3(60.0f, 0.2f, 60.0f))); }},
        {"shrunk back", [&] { world.SetColliderShape(blocks[4], BoxShape(glm::vec3(0.0f), glm::vec3(0.5f))); }},
        {"put on a body", [&] { world.AttachCollider(blocks[5], body.body, glm::vec3(0.0f, -2.0f, 0.0f), turned); }},
        {"sent far away", [&] { world.SetStaticPose(blocks[6], far, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }},
        {"made static again", [&] { world.AttachCollider(blocks[5], {}, glm::vec3(3.0f, -0.5f, 3.0f), turned); }},
    };
    for (const Change& change : changes) {
        change.apply();
        // A few steps let the world take in the change before it is probed.
        Simulate(0.06f);
        for (float radius : {0.0f, 0.3f, 1.1f, 2.5f}) {
            // The second probe's x offset of 0.4 rounds to 0.5, the face of the block sent there,
            // and its y of 0.6 is 0.1 above the top. Radius 0 must miss it and 0.3 must touch.
            std::vector<glm::vec3> probes = {far, far + glm::vec3(0.4f, 0.6f, 0.0f)};
            for (float x = -8.0f; x <= 8.0f; x += 0.55f)
                for (float z = -1.0f; z <= 6.0f; z += 0.65f)
                    for (float y : {-0.4f, 0.3f, 3.2f}) probes.emplace_back(x, y, z);
            for (const glm::vec3& p : probes) {
                // Worked out without the broadphase, from each live, enabled collider's own shape,
                // so bounds left behind by a change show up as a difference.
                bool expected = false;
                for (ColliderHandle h : all)
                    if (world.IsValid(h) && world.IsColliderEnabled(h))
                        expected = expected || SphereOverlaps(world.ColliderWorldShape(h), p, radius);
                EXPECT_EQ(!world.OverlapSphere(p, radius).empty(), expected) << change.name;
                const auto where = ::testing::Message() << change.name << " at (" << p.x << ", " << p.y << ", " << p.z
                                                        << ") r " << radius;
                // Ends the test at the first mismatch; one wrong bound could otherwise fail at a
                // great many of the roughly 990 probes.
                ASSERT_EQ(world.CheckSphere(p, radius), expected) << where;
                ASSERT_EQ(world.AnySphere(p, radius, kAllLayers, [](ColliderHandle, uint64_t) { return true; }), expected)
                    << where;
            }
        }
    }
}

TEST_F(PhysicsTest, RaycastDistanceIsExactOnEveryShape) {
    struct Case {
        ColliderShape shape;
        glm::quat rotation;
        glm::vec3 origin;
        glm::vec3 direction;
        float distance;
        glm::vec3 normal;
    };
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat quarterZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    // Distances follow from the sizes. The 2 m capsule's length includes its caps, so its top is
    // at y = 1 and a ray from y = 5 travels 4 m; from x = -4 its side is met after 4 - 0.3 = 3.7
    // m.
    const Case cases[] = {
        {BoxShape(glm::vec3(0.0f), glm::vec3(1.0f)), none, {-5.0f, 0.2f, 0.3f}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        {BoxShape(glm::vec3(0.0f), glm::vec3(1.0f)), none, {0.1f, 7.0f, -0.2f}, {0, -1, 0}, 6.5f, {0, 1, 0}},
        // 2 m long along x, stood up along y by the rotation: only then at y = 0.9.
        {BoxShape(glm::vec3(0.0f), glm::vec3(2.0f, 1.0f, 1.0f)), quarterZ, {-5.0f, 0.9f, 0.0f}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        {BoxShape(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.0f)), none, {0.0f, 5.0f, 0.0f}, {0, -1, 0}, 3.5f, {0, 1, 0}},
        {SphereShape(glm::vec3(0.0f), 0.5f), none, {0.0f, 0.0f, -3.0f}, {0, 0, 1}, 2.5f, {0, 0, -1}},
        {CapsuleShape(glm::vec3(0.0f), 0.3f, 2.0f), none, {-4.0f, 0.5f, 0.0f}, {1, 0, 0}, 3.7f, {-1, 0, 0}},
        {CapsuleShape(glm::vec3(0.0f), 0.3f, 2.0f), none, {0.0f, 5.0f, 0.0f}, {0, -1, 0}, 4.0f, {0, 1, 0}},
        {CapsuleShape(glm::vec3(0.0f), 0.3f, 2.0f), quarterZ, {5.0f, 0.0f, 0.0f}, {-1, 0, 0}, 4.0f, {1, 0, 0}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // Targets stay in the world, so each case moves 20 m along z, out of reach of the earlier
        // ones. The index goes up here, after the trace has used it.
        const glm::vec3 offset(0.0f, 0.0f, 20.0f * static_cast<float>(index++));
        ColliderDesc d = DefaultColliderDesc();
        d.shape = c.shape;
        d.position = offset;
        d.rotation = c.rotation;
        const ColliderHandle target = world.CreateCollider(d);
        // The distance still has to come back in metres and not in multiples of the tripled
        // direction.
        const auto hit = world.Raycast(c.origin + offset, c.direction * 3.0f);  // length of direction is ignored
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, target);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_LT(glm::length(hit->normal - c.normal), 1e-3f);
        EXPECT_LT(glm::length(hit->point - (c.origin + offset + c.direction * c.distance)), 1e-3f);
    }
}

TEST_F(PhysicsTest, RaycastTakesTheNearestHitTheMaskAllows) {
    ColliderDesc off = DefaultColliderDesc();
    off.position = glm::vec3(1.0f, 0.0f, 0.0f);
    off.enabled = false;
    // Its near face is at x = 0.5, so it would win the first case if disabled colliders were hit.
    world.CreateCollider(off);
    const ColliderHandle near = CreateBlock(glm::vec3(2.0f, 0.0f, 0.0f));
    const ColliderHandle trigger = CreateBlock(glm::vec3(4.0f, 0.0f, 0.0f), 3, true);
    const ColliderHandle far = CreateBlock(glm::vec3(6.0f, 0.0f, 0.0f), 5);
    // Both blocks give a distance of 1.5; the tie must go to the older one.
    CreateBlock(glm::vec3(2.0f, 0.0f, 0.0f));  // coincident with `near` but younger
    const glm::vec3 right(1.0f, 0.0f, 0.0f);

    struct Case {
        glm::vec3 origin;
        float maxDistance;
        uint32_t mask;
        ColliderHandle expected;  // null: no hit
        float distance;
    };
    // The two short rays pin the limit: 1.4 m falls short of the face at 1.5, and exactly 1.5 m
    // still hits. Starting at x = 2 is inside both coincident blocks, so the trigger's face at 3.5
    // is the first hit, 1.5 m on.
    const Case cases[] = {
        {{0, 0, 0}, 100.0f, kAllLayers, near, 1.5f},
        {{0, 0, 0}, 100.0f, ~1u, trigger, 3.5f},
        {{0, 0, 0}, 100.0f, 1u << 5, far, 5.5f},
        {{0, 0, 0}, 1.4f, kAllLayers, {}, 0.0f},
        {{0, 0, 0}, 1.5f, kAllLayers, near, 1.5f},
        {{2, 0, 0}, 100.0f, kAllLayers, trigger, 1.5f},  // starts inside `near`: not a hit
        {{0, 2, 0}, 100.0f, kAllLayers, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance + c.maxDistance);
        const auto hit = world.Raycast(c.origin, right, c.maxDistance, c.mask);
        if (c.expected.IsNull()) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, c.expected);
        EXPECT_EQ(hit->userData, world.UserData(c.expected));
        EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    }

    ScopedLogCapture capture;
    // A zero vector has no direction to normalise, so the ray is refused with a log line.
    EXPECT_FALSE(world.Raycast(glm::vec3(0.0f), glm::vec3(0.0f)).has_value());
    EXPECT_TRUE(capture.Contains("Raycast"));
}

TEST_F(PhysicsTest, DestroyingABodyLeavesItsCollidersAsStatics) {
    CreateFloor(2);
    const Box base = CreateBox(glm::vec3(0.0f, 0.5f, 0.0f));
    Simulate(1.0f);
    world.DestroyBody(base.body);
    EXPECT_TRUE(world.ColliderBody(base.collider).IsNull());
    // The collider keeps the pose the box had come to rest in, centred half its 1 m size above the
    // floor.
    EXPECT_NEAR(world.ColliderWorldShape(base.collider).center.y, 0.5f, 0.01f);
    const Box top = CreateBox(glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.8f));
    Simulate(2.0f);
    // The orphaned collider still carries weight: its top is at y = 1, and the 0.8 m box rests
    // with its centre 0.4 above that.
    EXPECT_NEAR(world.Position(top.body).y, 1.0f + 0.4f, 0.03f);
}

TEST_F(PhysicsTest, CollidersAttachAndDetachAtRunTime) {
    const BodyHandle body = world.CreateBody(Weightless());
    const ColliderHandle c = CreateBlock(glm::vec3(10.0f, 0.0f, 0.0f));
    // With a body, the position is an offset from that body; with a null body, as further down, it
    // is a place in the world.
    world.AttachCollider(c, body, glm::vec3(0.0f, 2.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.ColliderBody(c), body);
    // No step runs in this test, so the queries must see a teleport or an attachment at once. The
    // collider goes to (-4, 0, 0) + (0, 2, 0).
    world.SetPosition(body, glm::vec3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.OverlapSphere(glm::vec3(-4.0f, 2.0f, 0.0f), 0.1f), std::vector<ColliderHandle>{c});
    EXPECT_TRUE(world.OverlapSphere(glm::vec3(10.0f, 0.0f, 0.0f), 0.1f).empty());
    world.AttachCollider(c, BodyHandle{}, glm::vec3(7.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(world.ColliderBody(c).IsNull());
    EXPECT_EQ(world.OverlapSphere(glm::vec3(7.0f, 0.0f, 0.0f), 0.1f), std::vector<ColliderHandle>{c});
    EXPECT_TRUE(world.OverlapSphere(glm::vec3(-4.0f, 2.0f, 0.0f), 0.1f).empty());
}

}  // namespace
}  // namespace isle::physics
