/*
 * Runs hives and bees from the shipped templates in a stepped physics world and checks what they
 * do from outside. A hive hangs until an arrow, a direct Fall or damage to its tree drops it,
 * bursts on the first contact, and leaves a swarm and broken pieces. A bee picks one target,
 * waits, then flies at it, and ends by stinging, by a time limit or for lack of prey. Objects
 * expected to vanish are mostly held by Ref, which tests false once its object is destroyed. The
 * last tests check the hive-to-tree links in the map templates and play one round in the full
 * game.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../combat/CombatWorld.h"
#include "../flow/GameFixture.h"
#include "flow/BlockLayers.h"
#include "gathering/Tree.h"
#include "wildlife/Bee.h"
#include "wildlife/Bird.h"
#include "wildlife/Hive.h"

namespace isle::test {
namespace {

// Hives and bees from the shipped templates, on a wide slab of ground.
struct SwarmWorld : CombatWorld {
    SwarmWorld() { Floor(-16, 16, -16, 16); }

    // Places the hive with the identity rotation (glm's quaternion takes w first) and no parent,
    // so it is a root object. The template must load and carry a Hive, since both results are
    // dereferenced unchecked.
    Hive& MakeHive(glm::vec3 at) {
        GameObject* o = world.Instantiate(*world.resources().LoadTemplate("Wildlife/Hive"), at,
                                          glm::quat(1, 0, 0, 0), nullptr);
        return *o->GetComponent<Hive>();
    }
    Bee& MakeBee(glm::vec3 at) {
        GameObject* o = world.Instantiate(*world.resources().LoadTemplate("Wildlife/Bee"), at,
                                          glm::quat(1, 0, 0, 0), nullptr);
        return *o->GetComponent<Bee>();
    }
    // Gathers from every root, so loose bees and nested ones both count. The pointers are raw and
    // hold only until the next step that destroys a bee, so call this again after stepping.
    std::vector<Bee*> Bees() {
        std::vector<Bee*> out;
        for (GameObject* root : world.RootObjects())
            for (Bee* b : root->GetComponentsInChildren<Bee>()) out.push_back(b);
        return out;
    }
    // Steps until the hive bursts (at most `seconds`); true if it did.
    bool UntilBurst(Hive& hive, float seconds = 3) {
        // At 50 steps a second the default 3 s allows 150 steps. The state is read before each
        // step, so the world stops on the very step of the burst and an already burst hive costs
        // none.
        for (int i = 0; i < int(seconds * 50) && !hive.burst(); ++i) Frames(1);
        return hive.burst();
    }
    // A figure that stays where it is put: no fall, no push.
    Character& Post(glm::vec3 at) {
        Character& c = Figure(at);
        c.rb->SetKinematic(true);
        return c;
    }
};

TEST(Hive, HangsUntilArrowsDropItThenBurstsOnLandingIntoOneSwarm) {
    SwarmWorld w;
    Hive& hive = w.MakeHive({0.5f, 3, 0.5f});  // over the corner of four cells
    w.Frames(50);
    EXPECT_NEAR(hive.transform().position().y, 3, 1e-4) << "held in place while it hangs";
    EXPECT_FALSE(hive.fallen());

    // Two arrows from opposite sides reach it in the same step.
    w.MakeArrow(ArrowType::Wood, {0.5f, 3, -2}, 0);
    // Both arrows start 2.5 units from the hive's z of 0.5, at -2 and at 3, and face each other,
    // which is what makes them arrive together.
    w.MakeArrow(ArrowType::Wood, {0.5f, 3, 3}, 180);
    for (int i = 0; i < 20 && !hive.fallen(); ++i) w.Frames(1);
    ASSERT_TRUE(hive.fallen());
    EXPECT_EQ(w.ArrowsLeft(), 2u) << "the hive leaves the arrows to their own rules";

    ASSERT_TRUE(w.UntilBurst(hive));
    // Taken right at the burst, before anything drifts: the bees' offsets, the spread of the
    // pieces and the resting height are all measured from it.
    const glm::vec3 landed = hive.transform().position();
    EXPECT_LT(landed.y, 0.6f) << "it burst on the ground";
    std::vector<Bee*> bees = w.Bees();
    ASSERT_EQ(bees.size(), 5u) << "one swarm of beesNb bees, however many arrows";
    for (Bee* b : bees) {
        glm::vec3 off = b->transform().position() - landed;
        // The swarm appears in a box up to 1 unit to each side of the burst point and from 0 to 2
        // units above it, so no bee starts below the hive.
        EXPECT_LE(std::abs(off.x), 1.0f);
        EXPECT_LE(std::abs(off.z), 1.0f);
        EXPECT_GE(off.y, 0.0f);
        EXPECT_LE(off.y, 2.0f);
    }
    EXPECT_FALSE(hive.normalModel->activeSelf());
    std::vector<Rigidbody*> pieces = hive.fracModel->GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(pieces.size(), 8u);

    w.Seconds(0.5f);
    float spread = 0;
    // Adds each piece's share of the mean distance: eight pieces at 1.2 m add 0.15 each and give
    // 1.2.
    for (Rigidbody* p : pieces) spread += glm::distance(p->transform().position(), landed) / float(pieces.size());
    // The pieces start within 0.4 m of the middle; how far past a metre they
    // get in half a second hangs on the contact solver's passes.
    EXPECT_GT(spread, 0.9f) << "the pieces fly apart";
    EXPECT_NEAR(hive.transform().position().y, landed.y, 1e-4) << "the emptied hive stays where it burst";
    // With the half second above this makes 2.1 s since the burst, just past the 2 s limit.
    w.Seconds(1.6f);
    EXPECT_EQ(hive.fracModel->GetComponentsInChildren<Rigidbody>().size(), 0u) << "shrunk and gone within 2 s";
    EXPECT_TRUE(w.Bees().empty()) << "with nobody around, the bees shrank away at once";
}

TEST(Hive, BurstsOnTheFirstThingItMeetsAfterItFalls) {
    struct Case {
        const char* what;
        bool figureBelow;
        int beesNb;
        float burstAbove;  // least height of the burst
    };
    // The second case puts a figure under the hive, so a burst above 1.8 can only come from
    // meeting its head, not the ground. Its count of 3 differs from the template's 5, which shows
    // that the field sets the swarm's size.
    for (const Case& c : {Case{"the ground", false, 5, 0}, Case{"a character's head", true, 3, 1.8f}}) {
        SwarmWorld w;
        if (c.figureBelow) w.Post({0, 0, 0});
        Hive& hive = w.MakeHive({0, 3.5f, 0});
        hive.beesNb = c.beesNb;
        w.Frames(5);
        EXPECT_FALSE(hive.burst()) << c.what << ": nothing happens before the fall";
        hive.Fall();
        ASSERT_TRUE(w.UntilBurst(hive)) << c.what;
        EXPECT_GT(hive.transform().position().y, c.burstAbove) << c.what;
        EXPECT_EQ(w.Bees().size(), size_t(c.beesNb)) << c.what;
        w.Frames(50);
        // At most, not exactly: bees may already have died within this second, but a second
        // release would push the count above beesNb.
        EXPECT_LE(w.Bees().size(), size_t(c.beesNb)) << c.what << ": a burst hive releases nothing more";
    }
}

TEST(Bee, TakesTheNearestCharacterStrictlyWithinFifteenOnceAndForAll) {
    struct Case {
        float distance;
        bool found;
    };
    // The pair stands half the distance to each side of the origin: 7.5 and -7.5 are exactly 15
    // apart, which is already too far, while 14.9 is within reach.
    for (const Case& c : {Case{15.0f, false}, Case{14.9f, true}}) {
        SwarmWorld w;
        Character& prey = w.Post({c.distance / 2, 0, 0});
        Ref<Bee> bee = &w.MakeBee({-c.distance / 2, 0, 0});
        w.Frames(1);
        EXPECT_EQ(bee->target.get(), c.found ? &prey : nullptr) << "at " << c.distance;
        // One step plus 0.4 s is 0.42 s, before the 0.5 s end of a bee without prey; the next 0.2
        // s brings it to 0.62 s. The bee with prey outlives both checks, as 14.9 units at speed 12
        // take over 1.2 s.
        w.Seconds(0.4f);
        EXPECT_TRUE(bee) << "at " << c.distance;
        w.Seconds(0.2f);
        EXPECT_EQ(bool(bee), c.found) << "at " << c.distance << ": a bee with no prey shrinks and is gone in 0.5 s";
    }

    SwarmWorld w;
    Character& first = w.Post({4, 0, 0});
    w.Post({-4, 0, 0});
    Ref<Bee> bee = &w.MakeBee({0, 0, 0});
    w.Frames(1);
    EXPECT_EQ(bee->target.get(), &first) << "a tie keeps the earlier character";
    // About 3.04 units from the bee, against 4 for the chosen target, so a bee that looked again
    // would switch.
    w.Post({0.5f, 0, 3});
    w.Frames(10);
    EXPECT_EQ(bee->target.get(), &first) << "a nearer newcomer does not change the choice";

    // Earlier in the hierarchy, not earlier to arrive: the figure that came
    // first moves under an object made after the second one.
    SwarmWorld tied;
    Character& arrived = tied.Post({4, 0, 0});
    Character& earlier = tied.Post({-4, 0, 0});
    arrived.transform().SetParent(&tied.world.CreateObject("Later").transform());
    Ref<Bee> judge = &tied.MakeBee({0, 0, 0});
    tied.Frames(1);
    EXPECT_EQ(judge->target.get(), &earlier) << "a tie goes by the hierarchy's order";
}

TEST(Bee, WaitsThenFliesStraightAtItsPreyAndStingsItOnceWithASmallPush) {
    // The bee starts 6 units west of its prey's feet, at various heights: the
    // push's flat part shrinks with the steepness of the dive.
    struct Case {
        float height;
        float flatPush;  // 8 times the cosine of the dive
    };
    // Flat distance over full distance is the cosine: 48 / 6.07 gives about 7.91 for the shallow
    // dive and 48 / 7.21 about 6.66 for the steep one.
    for (const Case& c : {Case{0.9f, 8 * 6 / std::hypot(6.0f, 0.9f)}, Case{4.0f, 8 * 6 / std::hypot(6.0f, 4.0f)}}) {
        SwarmWorld w;
        // Figure rather than Post: a kinematic body would not take up the push that is read from
        // its velocity below.
        Character& prey = w.Figure({0, 0, 0});
        Ref<Bee> bee = &w.MakeBee({-6, c.height, 0});
        int stings = 0;
        glm::vec3 pushed(0);
        prey.OnKnockback.Add([&](float duration) {
            ++stings;
            EXPECT_EQ(duration, Bee::KNOCKBACK_DURATION);
        });
        const glm::vec3 start = bee->transform().position();
        w.Frames(1);
        // The bee is tested before it is used, and its position is compared only while it is not
        // yet attacking, so the first step of flight never counts as hovering.
        for (int i = 0; i < 50 * 2 && bee && !bee->attacking(); ++i) {
            EXPECT_LT(glm::distance(bee->transform().position(), start), 1e-4f) << "it hovers while it waits";
            w.Frames(1);
        }
        ASSERT_TRUE(bee && bee->attacking()) << "it sets off within 1.5 s";
        // Three steps at speed 12 cover at most 0.72 of the 6 units, so the bee is still in the
        // air when its speed is read.
        w.Frames(3);
        ASSERT_TRUE(bee);
        EXPECT_NEAR(glm::length(bee->_rb->velocity()), 12, 0.05f) << "at its flying speed, dive included";
        for (int i = 0; i < 50 * 2 && stings == 0; ++i) {
            w.Frames(1);
            // Multiplying by mass and knockResistance turns the velocity back into the push that
            // caused it. It is read in the step of the sting, before later steps can change the
            // velocity.
            if (stings) pushed = prey.rb->velocity() * prey.rb->mass * prey.knockResistance;
        }
        ASSERT_EQ(stings, 1) << "height " << c.height;
        EXPECT_NEAR(pushed.x, c.flatPush, 0.2f) << "height " << c.height;
        EXPECT_LE(glm::length(glm::vec2(pushed.x, pushed.z)), 8.0f + 1e-3f);
        EXPECT_NEAR(pushed.y, 2, 0.05f) << "height " << c.height;
        // A sting only knocks back; it leaves no hit recorded on the character.
        EXPECT_FALSE(prey.LastHit);
        w.Frames(1);
        EXPECT_FALSE(bee) << "it dies on impact";
    }
}

TEST(Bee, AWaitingBeeStingsNothingItTouches) {
    SwarmWorld w;
    Character& hugged = w.Post({0, 0, 0});
    Ref<Bee> bee = &w.MakeBee({0, 0.9f, 0});  // inside the figure from its first step
    int stings = 0;
    hugged.OnKnockback.Add([&](float) { ++stings; });
    for (int i = 0; i < 50 * 2; ++i) {
        w.Frames(1);
        // Checked before the break below, so even the step in which the bee starts to attack must
        // pass without a sting.
        ASSERT_EQ(stings, 0) << "touching it while waiting is no sting";
        ASSERT_TRUE(bee);
        ASSERT_EQ(bee->target.get(), &hugged);
        if (bee->attacking()) break;
    }
    EXPECT_TRUE(bee->attacking());
}

TEST(Bee, StingsWhicheverCharacterItMeetsFirstNotOnlyItsPrey) {
    SwarmWorld w;
    Character& prey = w.Post({6, 0, 0});
    Ref<Bee> bee = &w.MakeBee({0, 0.9f, 0});
    w.Frames(1);
    ASSERT_EQ(bee->target.get(), &prey);
    // At 3 units it is nearer than the prey at 6, so it would have been the target had it been
    // there for the first step.
    Character& bystander = w.Post({3, 0, 0});  // steps into the flight path after the choice
    int preyStings = 0, bystanderStings = 0;
    prey.OnKnockback.Add([&](float) { ++preyStings; });
    bystander.OnKnockback.Add([&](float) { ++bystanderStings; });
    // Long enough for the wait of up to 1.5 s and the flight of about 3 units, a quarter of a
    // second.
    w.Seconds(2.5f);
    EXPECT_EQ(bystanderStings, 1);
    EXPECT_EQ(preyStings, 0) << "one sting, then the bee is gone";
    EXPECT_FALSE(bee);
}

TEST(Bee, TheFiveSecondLimitEndsABeeThatNeverReachesItsPrey) {
    SwarmWorld w;
    Character& prey = w.Post({5, 0, 0});
    // The character remains a valid target; only the contact that would end the bee early is taken
    // away.
    prey.GetComponent<CapsuleCollider>()->SetEnabled(false);  // nothing for a sting to meet
    Ref<Bee> bee = &w.MakeBee({0, 0.9f, 0});
    w.Frames(1);
    ASSERT_EQ(bee->target.get(), &prey);
    // With the first step this is 4.92 s of life, just under the limit; the 0.2 s further down
    // takes it to 5.12 s.
    w.Seconds(4.9f);
    ASSERT_TRUE(bee);
    EXPECT_LT(glm::distance(bee->transform().position(), prey.transform().position()), 0.5f) << "it got there";
    w.Seconds(0.2f);
    EXPECT_FALSE(bee);
}

// The shipped islands: every hive hangs beside one tree, which drops it.
TEST(Hive, EveryIslandLinksEachHiveToTheTreeItHangsFrom) {
    CombatWorld w;
    RegisterBlockLayers(w.world.resources());
    for (int i = 0; i < 5; ++i) {
        GameObject* map = w.world.resources().LoadTemplate("Maps/Map" + std::to_string(i));
        ASSERT_NE(map, nullptr) << i;
        std::vector<Hive*> hives = map->GetComponentsInChildren<Hive>(true);
        EXPECT_FALSE(hives.empty()) << "Map" << i;
        for (Hive* hive : hives) {
            // Every tree of the map is searched for each hive, so a hive that no tree drops and
            // one shared by two trees both fail the count.
            std::vector<Tree*> holders;
            for (Tree* tree : map->GetComponentsInChildren<Tree>(true))
                if (tree->hive.get() == hive) holders.push_back(tree);
            ASSERT_EQ(holders.size(), 1u) << "Map" << i << " " << hive->gameObject().name();
            glm::vec3 off = hive->transform().position() - holders[0]->transform().position();
            // The sum is 1 for a neighbour along one axis, such as (1, 0) or (0, -1); a diagonal
            // (1, 1) gives 2 and fails.
            EXPECT_NEAR(std::abs(off.x) + std::abs(off.z), 1, 1e-4) << "Map" << i << ": beside the trunk";
            EXPECT_TRUE(hive->beeTemplate && hive->rb && hive->rb->isKinematic && hive->normalModel && hive->fracModel);
        }
    }
}

// A round on the second island, whose first tree holds a bird and a hive.
TEST(Hive, TheFirstHitOnItsTreeDropsItAndItsSwarmBelongsToTheRound) {
    GameFixture f(2, "assets");
    f.Frames(2);
    f.PressPlay();
    f.Frames(1);
    ASSERT_NE(f.game().map(), nullptr);
    Tree* holder = nullptr;
    // Without a break the last tree holding both wins; if there is none, holder stays null and the
    // assertion stops the test.
    for (Tree* tree : f.game().map()->gameObject().GetComponentsInChildren<Tree>())
        if (tree->hive && tree->bird) holder = tree;
    ASSERT_NE(holder, nullptr);
    // Copied before the damage, because the tree lets go of both references when it is hit and
    // they could not be reached through it afterwards.
    Ref<Hive> hive = holder->hive;
    Ref<Bird> bird = holder->bird;
    holder->Damage(1);
    EXPECT_TRUE(hive->fallen());
    EXPECT_TRUE(bird->flying()) << "the same hit sends the bird off";
    EXPECT_FALSE(holder->hive);
    EXPECT_FALSE(holder->bird);
    for (int i = 0; i < 60 * 3 && !hive->burst(); ++i) f.Frames(1);
    ASSERT_TRUE(hive->burst());
    // Searched under the map's object, not the whole world, so bees released as loose roots would
    // be missed and fail the count.
    std::vector<Bee*> bees = f.game().map()->gameObject().GetComponentsInChildren<Bee>();
    EXPECT_EQ(bees.size(), size_t(hive->beesNb)) << "the swarm is the map's";
    // The guard keeps front() off an empty list, since the count above is an EXPECT and does not
    // stop the test. The Ref then shows whether leaving the round destroyed the bee.
    Ref<Bee> one = bees.empty() ? nullptr : bees.front();
    f.Press(f.game().menuGame->bBack.get());
    EXPECT_FALSE(one) << "and goes with it";
}

}  // namespace
}  // namespace isle::test
