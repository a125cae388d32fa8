/*
 * Runs small physics worlds frame by frame and checks that bodies, colliders, triggers and queries
 * agree with the object transforms. A test builds its objects through Scene, steps the world, then
 * reads transforms, asks PhysicsScene for overlaps or ray hits, or looks at the contact messages
 * that a Contacts component gathered. A moved transform or changed layer is followed by at least
 * one step before a query, because the simulation picks such changes up when it steps.
 */
#include <gtest/gtest.h>

#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/World.h"

namespace isle {
namespace {

// Logs contact callbacks as text in arrival order, naming the other object rather than the owner.
// Tests compare the whole list, or just its last entry when earlier contacts don't matter.
struct Contacts : Component {
    ISLE_COMPONENT(Contacts)
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider& other) override { seen.push_back("enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { seen.push_back("exit " + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override { seen.push_back("hit " + c.collider->gameObject().name()); }
};

struct Scene {
    World world;
    GameObject& Block(glm::vec3 p, const char* name = "block") {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(p);
        o.AddComponent<BoxCollider>();
        return o;
    }
    // Blocks are unit cubes centred at y = -0.5, so the walkable surface lies at y = 0. The
    // default half of 3 gives 7 x 7 blocks.
    void Floor(int half = 3) {
        for (int x = -half; x <= half; ++x)
            for (int z = -half; z <= half; ++z) Block({float(x), -0.5f, float(z)});
    }
    GameObject& Ball(glm::vec3 p, const char* name = "ball") {
        GameObject& o = world.CreateObject(name);
        // Inactive while being put together, so that the position, radius and body are all set
        // before the ball becomes active.
        o.SetActive(false);
        o.transform().SetPosition(p);
        o.AddComponent<SphereCollider>().radius = 0.25f;
        o.AddComponent<Rigidbody>();
        o.SetActive(true);
        return o;
    }
    // Frames of one physics step each (the world's very first frame is at time 0).
    void Simulate(float seconds) {
        if (world.time().frameCount == 0) world.Frame(0);
        // Adding 0.5 rounds to the nearest step count, since a float product may land just under a
        // whole number and be cut down: 0.3 s gives 15 steps, 0.02 s gives 1.
        for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) world.Frame(0.02f);
    }
};

TEST(Bodies, ABodyFallsOntoStaticBlocksAndItsTransformFollows) {
    Scene s;
    s.Floor();
    GameObject& ball = s.Ball({0, 3, 0});
    s.Simulate(0.2f);
    EXPECT_LT(ball.transform().position().y, 3.0f);
    s.Simulate(2.0f);
    // The floor's top is at 0 and the ball's radius is 0.25, so its centre settles at 0.25; the
    // tolerance leaves room for slight sinking or hovering.
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f) << "resting on the floor";

    ball.transform().SetPosition({1, 2, 1});  // a teleport
    s.Simulate(0.02f);
    // The written position must win over the body's old one. One step of gravity may lower y a
    // little, hence the looser bound below.
    EXPECT_NEAR(ball.transform().position().x, 1, 1e-3);
    EXPECT_GT(ball.transform().position().y, 1.9f);
}

TEST(Bodies, CollidersAddedBeforeTheirBodyAndOnChildrenMoveWithIt) {
    Scene s;
    GameObject& o = s.world.CreateObject("figure");
    o.transform().SetPosition({0, 5, 0});
    o.AddComponent<CapsuleCollider>();
    GameObject& hand = s.world.CreateObject("hand", &o);
    hand.transform().SetLocalPosition({1, 0, 0});
    SphereCollider& handCollider = hand.AddComponent<SphereCollider>();
    // Added last on purpose: the new body has to adopt the capsule already on its object and the
    // sphere on the child.
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    EXPECT_EQ(handCollider.attachedRigidbody(), &rb);
    s.Simulate(0.5f);
    EXPECT_LT(o.transform().position().y, 4.0f);
    auto near = s.world.GetOrCreateSystem<PhysicsScene>().OverlapSphere(hand.transform().position(), 0.1f);
    ASSERT_FALSE(near.empty()) << "the hand's collider went along";
    // Hits come in creation order and the hand's sphere was made after the capsule, so it is last
    // even if both are hit.
    EXPECT_EQ(near.back(), &handCollider);
}

TEST(Bodies, TriggersReportEnterAndExitToBothSidesAndDeactivationExits) {
    Scene s;
    // Set up inactive, as a template would be, so the collider starts out right.
    GameObject& zone = s.world.CreateObject("zone");
    zone.SetActive(false);
    BoxCollider& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Reaches from -1 to 1 on each axis: the ball is clear of it at y = 3 and y = 5, and inside at
    // the origin.
    box.size = glm::vec3(2);
    Contacts& zoneLog = zone.AddComponent<Contacts>();
    zone.SetActive(true);
    GameObject& ball = s.Ball({0, 3, 0});
    // Without gravity the ball stays where the test puts it, so enters and exits come from the
    // teleports alone.
    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    Contacts& ballLog = ball.AddComponent<Contacts>();
    s.Simulate(0.1f);
    EXPECT_TRUE(zoneLog.seen.empty());

    ball.transform().SetPosition({0, 0, 0});
    s.Simulate(0.04f);
    EXPECT_EQ(zoneLog.seen, (std::vector<std::string>{"enter ball"}));
    EXPECT_EQ(ballLog.seen, (std::vector<std::string>{"enter zone"}));

    ball.transform().SetPosition({0, 5, 0});
    s.Simulate(0.02f);
    EXPECT_EQ(zoneLog.seen.back(), "exit ball") << "the step it happens";

    // Back inside first, so that deactivating the zone has a contact to end.
    ball.transform().SetPosition({0, 0, 0});
    s.Simulate(0.04f);
    zone.SetActive(false);
    s.Simulate(0.04f);
    EXPECT_EQ(ballLog.seen.back(), "exit zone");
}

TEST(Bodies, QueriesFindEnabledCollidersAndTriggersInCreationOrder) {
    Scene s;
    GameObject& a = s.Block({0, 0, 0}, "a");
    GameObject& trigger = s.Block({1, 0, 0}, "trigger");
    trigger.GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject& far = s.Block({10, 0, 0}, "far");
    GameObject& layered = s.Block({0, 0, 1}, "layered");
    layered.SetLayer(12);
    (void)far;
    PhysicsScene& physics = s.world.GetOrCreateSystem<PhysicsScene>();
    s.Simulate(0.02f);  // the layer change reaches the simulation at the next step

    auto hits = physics.OverlapSphere({0.5f, 0, 0.5f}, 1.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(&hits[0]->gameObject(), &a);
    EXPECT_EQ(&hits[1]->gameObject(), &trigger);
    EXPECT_EQ(&hits[2]->gameObject(), &layered);
    // The mask has every layer bit set but 12, which drops the layered block and keeps the other
    // two.
    EXPECT_EQ(physics.OverlapSphere({0.5f, 0, 0.5f}, 1.0f, ~(1u << 12)).size(), 2u);

    // No step follows before the query, so disabling must take effect at once. The 0.4 sphere
    // stops short of the trigger, whose near face is at x = 0.5.
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 0.4f).size(), 0u);
    auto ray = physics.Raycast({-5, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(ray.has_value());
    EXPECT_EQ(&ray->collider->gameObject(), &trigger);
    // From x = -5 through the disabled block's place to the trigger's face at 0.5 is 5.5; the ray
    // reports triggers too.
    EXPECT_NEAR(ray->distance, 5.5f, 1e-3);
}

// Static colliders that rested for many steps are skipped until something
// moves them; every way of moving one must still reach the simulation.
TEST(Bodies, AStaticColliderMovedThroughItsHierarchyIsFoundWhereItWent) {
    struct Case {
        const char* how;
        void (*move)(GameObject& grand, GameObject& parent, GameObject& block, GameObject& other);
    };
    const Case cases[] = {
        {"its own position", [](GameObject&, GameObject&, GameObject& b, GameObject&) { b.transform().SetPosition({5, 0, 0}); }},
        {"its parent's position",
         [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.transform().SetPosition({5, 0, 0}); }},
        {"its grandparent's turn",  // the block sits 2 m out along the grandparent's z
         [](GameObject& g, GameObject&, GameObject&, GameObject&) { g.transform().SetLocalEulerAngles({0, 90, 0}); }},
        {"a new parent", [](GameObject&, GameObject&, GameObject& b, GameObject& o) { b.transform().SetParent(&o.transform(), false); }},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject& grand = s.world.CreateObject("grand");
        GameObject& parent = s.world.CreateObject("parent", &grand);
        GameObject& other = s.world.CreateObject("other");
        // Under this parent the block's kept local offset of (0, 0, 2) puts it at (5, 0, 0).
        other.transform().SetPosition({5, 0, -2});
        GameObject& block = s.world.CreateObject("block", &parent);
        block.transform().SetLocalPosition({0, 0, 2});
        block.AddComponent<BoxCollider>();
        PhysicsScene& physics = PhysicsScene::Of(s.world);
        s.Simulate(0.1f);
        ASSERT_EQ(physics.OverlapSphere({0, 0, 2}, 0.2f).size(), 1u) << c.how;

        c.move(grand, parent, block, other);
        s.Simulate(0.02f);
        const glm::vec3 now = block.transform().position();
        // Makes sure the case really moved the block, or the checks below would prove nothing. The
        // turn moves it least, about 2.8 m.
        EXPECT_GT(glm::distance(now, glm::vec3(0, 0, 2)), 1.0f) << c.how;
        EXPECT_EQ(physics.OverlapSphere({0, 0, 2}, 0.2f).size(), 0u) << c.how;
        auto found = physics.OverlapSphere(now, 0.2f);
        ASSERT_EQ(found.size(), 1u) << c.how;
        EXPECT_EQ(&found[0]->gameObject(), &block) << c.how;

        // Resting again at the new place, then moved back: found back home.
        s.Simulate(0.1f);
        // These four lines undo whichever move the case made, so they need not know which it was.
        block.transform().SetParent(&parent.transform(), false);
        grand.transform().SetLocalEulerAngles({0, 0, 0});
        parent.transform().SetPosition({0, 0, 0});
        block.transform().SetLocalPosition({0, 0, 2});
        s.Simulate(0.02f);
        EXPECT_EQ(physics.OverlapSphere({0, 0, 2}, 0.2f).size(), 1u) << c.how;
    }
}

// A collider out of the simulation is not looked at while it stays out; what
// changed meanwhile must reach the simulation once it is back.
TEST(Bodies, AColliderChangedWhileOutIsFoundAsItIsWhenItComesBack) {
    struct Case {
        const char* how;
        void (*out)(GameObject& block, bool out);
        bool relayer;  // a layer change as well as a move
    };
    auto inactive = [](GameObject& b, bool out) { b.SetActive(!out); };
    auto disabled = [](GameObject& b, bool out) { b.GetComponent<BoxCollider>()->SetEnabled(!out); };
    const Case cases[] = {
        {"object inactive", inactive, false},
        {"component disabled", disabled, false},
        {"object inactive, new layer", inactive, true},
        {"component disabled, new layer", disabled, true},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject& block = s.Block({0, 0, 0});
        PhysicsScene& physics = PhysicsScene::Of(s.world);
        s.Simulate(0.1f);
        c.out(block, true);
        s.Simulate(0.04f);
        block.transform().SetPosition({5, 0, 0});
        if (c.relayer) block.SetLayer(12);
        s.Simulate(0.1f);
        EXPECT_TRUE(physics.OverlapSphere({5, 0, 0}, 0.2f).empty()) << c.how;

        c.out(block, false);
        s.Simulate(0.02f);
        EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.2f).empty()) << c.how;
        ASSERT_EQ(physics.OverlapSphere({5, 0, 0}, 0.2f).size(), 1u) << c.how;
        // With layer 12 masked out, the block must vanish exactly in the cases that changed its
        // layer.
        EXPECT_EQ(physics.OverlapSphere({5, 0, 0}, 0.2f, ~(1u << 12)).empty(), c.relayer) << c.how;
    }
}

TEST(Bodies, DestroyedCollidersLeaveNoTraceInQueriesOrCallbacks) {
    Scene s;
    s.Floor(1);
    GameObject& ball = s.Ball({0, 0.3f, 0});
    Contacts& log = ball.AddComponent<Contacts>();
    s.Simulate(0.3f);
    EXPECT_FALSE(log.seen.empty()) << "it touched the floor";
    for (GameObject* root : s.world.RootObjects())
        if (root->name() == "block") s.world.Destroy(root);
    s.Simulate(0.5f);
    // With the floor still there the ball would rest at 0.25, so a centre below -0.5 means it fell
    // through.
    EXPECT_LT(ball.transform().position().y, -0.5f) << "nothing left under it";
    EXPECT_TRUE(s.world.GetOrCreateSystem<PhysicsScene>().OverlapSphere({1, -0.5f, 0}, 0.4f).empty());
}

}  // namespace
}  // namespace isle
