// Trees, crates and ore blocks: blows, breaking into pickups, the crate's
// burst and removal, and the return of trees and blocks with their pop.

#include <gtest/gtest.h>

#include <string>

#include "GatherFixture.h"
#include "gathering/Box.h"
#include "gathering/BreakableBlock.h"
#include "gathering/Tree.h"
#include "platform/content/TemplateLoader.h"
#include "platform/view/BlockRenderer.h"

namespace isle::test {
namespace {

// A tree of `trunk` Wood cells under one Leaves cell, as the maps write them.
GameObject* MakeTree(GatherWorld& w, int trunk, glm::vec3 at) {
    std::string layers;
    // Rows are joined into one JSON list, so the trailing comma is valid only because the leaves
    // row follows. With a trunk of 3 the text holds three wood rows and then the leaves.
    for (int i = 0; i < trunk; ++i) layers += R"([" w "],)";
    std::string text = R"({"object": {"name": "Tree", "tag": "Breakable", "components": [
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1]},
        {"type": "Tree", "breakType": "Axe", "blockToDrop": "Wood", "pickup": {"template": "Pickups/Wood"}}],
        "generate": {"type": "BlockLayers", "palette": {"w": "Blocks/Wood", "L": "Blocks/Leaves"},
                     "origin": [-1, 0.5, 0], "layers": [)" + layers + R"(["LLL"]]}}})";
    TemplateLoader loader(w.world, w.world.resources(), "tree.json");
    GameObject* tpl = loader.Load(text);
    // A template that fails to load gives null here. Make passes that on, and the tests stop on it
    // with a fatal assertion before they use the tree.
    return tpl ? w.world.Instantiate(*tpl, at, glm::quat(1, 0, 0, 0), w.map) : nullptr;
}

struct Kind {
    const char* name;
    const char* hitSound;  // its family: "Axe1".."Axe2" or "Pickaxe1".."Pickaxe3"
    // Compared for exact equality with the played volume, which works because 0.5 and 1 have exact
    // float values.
    float hitVolume;
};

// One of each kind, made fresh on ground.
Breakable* Make(GatherWorld& w, const std::string& kind) {
    w.Ground(-3, 3, -3, 3);
    GameObject* o = kind == "tree" ? MakeTree(w, 3, {0, 0, 0})
                                   : w.Spawn(kind == "crate" ? "Breakables/Crate" : "Breakables/Stone",
                                             {0, kind == "crate" ? 0.0f : 0.5f, 0});
    return o ? o->GetComponent<Breakable>() : nullptr;
}

TEST(Breakables, ThreeBlowsOfOneOrOneArrowBreakAnyKindAndEveryBlowTapsAndSounds) {
    const Kind kKinds[] = {{"tree", "Axe", 0.5f}, {"crate", "Axe", 0.5f}, {"block", "Pickaxe", 1}};
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        {
            // Each case gets its own world, so the tap count and the list of played clips start
            // empty for every kind.
            GatherWorld w;
            Breakable* b = Make(w, k.name);
            ASSERT_NE(b, nullptr);
            w.Frames(1);
            for (int blow = 1; blow <= 3; ++blow) {
                EXPECT_FALSE(b->_isDead) << "before blow " << blow;
                b->Damage(1);
                // At 60 frames a second three frames make 0.05 s, so each blow falls outside the
                // limit and all three are counted. Blows struck within one frame would share a
                // tap.
                w.Frames(3);  // the rate limit of the tap and the sound is 0.03 s
            }
            EXPECT_TRUE(b->_isDead);
            EXPECT_EQ(w.haptics.taps, 3);
            auto& plays = w.world.silentAudio().plays;
            size_t hits = 0;
            for (auto& p : plays) {
                // Other clips, such as those of the break itself, may be in the same list, so only
                // names that begin with the kind's family are checked and counted.
                if (!p.clip.starts_with(k.hitSound)) continue;
                ++hits;
                // Exactly one character may follow the family name: "Pickaxe" has 7 letters, so
                // "Pickaxe2" passes with 8 and a longer name with the same start fails.
                EXPECT_EQ(p.clip.size(), std::string(k.hitSound).size() + 1) << p.clip;
                EXPECT_EQ(p.volume, k.hitVolume);
                EXPECT_GE(p.pitch, 0.6f);
                EXPECT_LE(p.pitch, 1.0f);
            }
            EXPECT_EQ(hits, 3u);
            // The three frames run after the last blow have already cleared the rate limit, so
            // this tap counts without another wait.
            b->Damage(1);
            EXPECT_EQ(w.haptics.taps, 4) << "a dead breakable still answers a blow";
        }
        {
            GatherWorld w;
            Breakable* b = Make(w, k.name);
            ASSERT_NE(b, nullptr);
            w.Frames(1);
            // One blow far above the health of 3 must break the object just as three single blows
            // do.
            b->Damage(10);
            EXPECT_TRUE(b->_isDead) << "an arrow's damage";
        }
    }
}

TEST(Breakables, ACrateDropsFivePickupsAboveItsCentreBurstsAndIsGoneForGood) {
    GatherWorld w;
    w.Ground(-6, 6, -6, 6);
    GameObject* crate = w.Spawn("Breakables/Crate", {2, 0, 1});
    ASSERT_NE(crate, nullptr);
    Box* box = crate->GetComponent<Box>();
    // These references are taken while the crate is intact. They later tell whether the objects
    // still exist, which the raw pointers cannot do once an object is destroyed.
    Ref<GameObject> crateRef(crate), pieces(box->fractures.get());
    w.Frames(1);
    // The damage equals the full health, so the break happens inside this call. No frame runs
    // before the checks that follow, which is why the pickups can be compared with their exact
    // spawn position.
    box->Damage(3);
    size_t dropped = 0;
    for (Transform* t : w.map->transform().children()) {
        if (!t->gameObject().CompareTag("Pickup")) continue;
        ++dropped;
        EXPECT_EQ(t->position(), glm::vec3(2, 0.5f, 1)) << "0.5 above the crate's centre";
    }
    EXPECT_EQ(dropped, 5u);
    ASSERT_TRUE(pieces);
    EXPECT_TRUE(pieces->activeInHierarchy());
    EXPECT_EQ(&pieces->transform().parent()->gameObject(), w.map) << "the pieces outlive the crate";
    EXPECT_FALSE(box->model->activeSelf());
    EXPECT_FALSE(crate->GetComponent<Collider>()->enabled());

    w.Seconds(0.3f);
    glm::vec3 spread(0);
    // Absolute offsets are added so that pieces thrown to opposite sides do not cancel out. The
    // check below leaves out y, since falling alone would change it.
    for (Transform* piece : pieces->transform().children()) spread += glm::abs(piece->position() - glm::vec3(2, 0.45f, 1));
    EXPECT_GT(spread.x + spread.z, 2.0f) << "the explosion throws the pieces apart";
    // This brings the time since the break to 2.1 s: late enough for the last piece to have gone,
    // but before the crate itself is removed at 2.25 s. The next wait, to 2.3 s, crosses that
    // point.
    w.Seconds(1.8f);
    EXPECT_EQ(pieces->transform().children().size(), 0u) << "each piece shrinks away within 2 s";
    EXPECT_TRUE(crateRef);
    w.Seconds(0.2f);
    EXPECT_FALSE(crateRef) << "removed 2.25 s after the break";
    // Longer than the 20 s after which trees and ore blocks return, so a crate that came back on
    // the same timer would be found.
    w.Seconds(20);
    EXPECT_EQ(w.MapChildren("Crate"), 0u) << "and never back";
}

TEST(Breakables, ATreeDropsTwoPickupsPerTrunkBlockUpToTenAndReturnsWithAPop) {
    GatherWorld w;
    w.Ground(-8, 8, -8, 8);
    // Twelve trunk cells go past the cap on purpose: 10 yielding cells times 2 pickups give 20,
    // while an uncapped tree would drop 24.
    GameObject* tree = MakeTree(w, 12, {0, 0, 0});
    ASSERT_NE(tree, nullptr);
    Tree* t = tree->GetComponent<Tree>();
    w.Frames(1);
    t->Damage(3);
    EXPECT_EQ(w.MapChildren("Pickup_Wood"), 20u) << "12 trunk blocks, at most 10 of them yield";
    EXPECT_GE(w.Plays("Treefall"), 1u);
    // Checked before any frame runs: the parts stop colliding at the break itself, not when their
    // shrinking ends.
    for (Transform* part : tree->transform().children())
        EXPECT_FALSE(part->gameObject().GetComponent<Collider>()->enabled());
    w.Seconds(0.6f);
    for (Transform* part : tree->transform().children()) {
        EXPECT_EQ(part->localScale(), glm::vec3(0));
        EXPECT_FALSE(part->gameObject().GetComponent<BlockRenderer>()->enabled()) << "out of the drawn island";
    }

    // Stops at 19.95 s after the break, and the 0.1 s below reaches 20.05 s, so the return is
    // pinned to the short span between them.
    w.Seconds(20 - 0.6f - 0.05f);
    EXPECT_TRUE(t->_isDead);
    w.Seconds(0.1f);
    EXPECT_FALSE(t->_isDead) << "back 20 s after the break";
    EXPECT_EQ(t->_health, 3);
    EXPECT_EQ(t->PickupCount, 1);
    EXPECT_TRUE(tree->GetComponent<Collider>()->enabled());
    for (Transform* part : tree->transform().children()) {
        // The parts are back at full size at once. The pop measured below scales the tree's root
        // instead, so the two scales must not be confused.
        EXPECT_EQ(part->localScale(), glm::vec3(1));
        EXPECT_TRUE(part->gameObject().GetComponent<Collider>()->enabled());
        EXPECT_TRUE(part->gameObject().GetComponent<BlockRenderer>()->enabled());
    }
    float peak = 0;
    // Thirty frames are 0.5 s, enough to cover the whole pop. The scale is sampled after every
    // frame, and because the true peak can fall between two samples the check allows 0.02.
    for (int i = 0; i < 30; ++i) {
        w.Frames(1);
        peak = std::max(peak, tree->transform().localScale().x);
    }
    EXPECT_NEAR(peak, 1.2f, 0.02f) << "up to 1.2 times its size";
    EXPECT_EQ(tree->transform().localScale(), glm::vec3(1)) << "and settled within 0.4 s";
}

TEST(Breakables, AnOreBlockLeavesTheIslandDropsItsOwnKindAndComesBack) {
    GatherWorld w;
    w.Ground(-4, 4, -4, 4);
    GameObject* ore = w.Spawn("Breakables/Gold", {1, 0.5f, 1});
    ASSERT_NE(ore, nullptr);
    auto* block = ore->GetComponent<BreakableBlock>();
    w.Frames(1);
    block->Damage(1);
    block->Damage(1);
    EXPECT_TRUE(ore->activeSelf());
    block->Damage(1);
    // Unlike the crate, the ore block is only deactivated, not destroyed, so `ore` and `block`
    // stay usable through the wait until it returns.
    EXPECT_FALSE(ore->activeSelf());
    EXPECT_FALSE(ore->GetComponent<Collider>()->enabled());
    EXPECT_EQ(w.MapChildren("Pickup_Gold"), 1u);
    w.Seconds(20.05f);
    EXPECT_TRUE(ore->activeSelf());
    EXPECT_FALSE(block->_isDead);
    EXPECT_TRUE(ore->GetComponent<Collider>()->enabled());
    block->Damage(3);
    EXPECT_TRUE(block->_isDead) << "with its full health again";
}

}  // namespace
}  // namespace isle::test
