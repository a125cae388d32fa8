// Building: which block is laid, in which cell, when nothing is laid, and a
// bridge laid by walking off the edge.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GatherFixture.h"
#include "characters/Character.h"
#include "gathering/Breakable.h"
#include "gathering/BuildController.h"
#include "gathering/Inventory.h"
#include "wildlife/SoundAnimation.h"

namespace isle::test {
namespace {

using B = BlockType;

TEST(Building, ThePickIsTheLargerStockOfWoodOrStoneAndTiesGoToTheEarlierEntry) {
    const struct {
        std::vector<std::pair<B, int>> stock;  // added in this order
        std::optional<B> built;
    } kCases[] = {
        {{{B::Wood, 4}, {B::Stone, 7}}, B::Stone},
        {{{B::Wood, 5}, {B::Stone, 5}}, B::Wood},
        {{{B::Stone, 5}, {B::Wood, 5}}, B::Stone},
        {{{B::Gold, 9}, {B::Wood, 1}}, B::Wood},
        {{{B::Gold, 3}, {B::Diam, 2}}, std::nullopt},
        {{}, std::nullopt},
        // An entry left at zero is no stock: no block comes out of nothing.
        {{{B::Wood, 0}}, std::nullopt},
        {{{B::Wood, 0}, {B::Stone, 0}}, std::nullopt},
    };
    for (const auto& c : kCases) {
        World world;
        Inventory& inventory = world.CreateObject("figure").AddComponent<Inventory>();
        for (auto [type, n] : c.stock) inventory.AddResource(type, n);
        EXPECT_EQ(BuildController::ChooseBlock(inventory), c.built) << ::testing::PrintToString(c.stock);
    }
}

TEST(Building, TheCellIsOneStepAheadRoundedHalfToEvenAtGroundHeight) {
    const struct {
        glm::vec3 position, forward, cell;
    } kCases[] = {
        {{1.5f, 0, 0}, {1, 0, 0}, {2, -0.5f, 0}},    // 2.5 rounds to 2
        {{2.5f, 0, 0}, {1, 0, 0}, {4, -0.5f, 0}},    // 3.5 rounds to 4
        {{0, 0, -2.4f}, {0, 0, 1}, {0, -0.5f, -1}},
        {{0.3f, 5, 0.3f}, {0.7071f, 0, 0.7071f}, {1, -0.5f, 1}},  // the height plays no part
    };
    for (const auto& c : kCases)
        EXPECT_EQ(BuildController::TargetCell(c.position, c.forward), c.cell)
            << ::testing::PrintToString(c.position);
}

// A figure at the northern edge of a strip of ground (z up to 0), facing the sea.
struct EdgeScene : GatherWorld {
    Character* figure = nullptr;
    Inventory* inventory = nullptr;
    int builds = 0;
    EdgeScene() {
        Ground(-2, 2, -4, 0);
        GameObject* o = Spawn("Characters/Character0", {0, 0, 0});
        figure = o ? o->GetComponent<Character>() : nullptr;
        inventory = o ? o->GetComponent<Inventory>() : nullptr;
        if (o) o->GetComponent<BuildController>()->OnBuild.Add([this] { ++builds; });
    }
    // Built blocks: the map's children cloned from a block template.
    std::vector<GameObject*> Built() {
        std::vector<GameObject*> out;
        for (Transform* t : map->transform().children())
            if (t->gameObject().name() == "Wood" || t->gameObject().name() == "Stone") out.push_back(&t->gameObject());
        return out;
    }
};

TEST(Building, StandingBeforeAGapLaysExactlyOneUnbreakableBlockAndSpendsOneUnit) {
    EdgeScene s;
    ASSERT_NE(s.figure, nullptr);
    s.inventory->AddResource(B::Wood, 3);
    s.Seconds(1);
    auto built = s.Built();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->transform().position(), glm::vec3(0, -0.5f, 1));
    EXPECT_EQ(built[0]->GetComponent<Breakable>(), nullptr);
    EXPECT_EQ(s.inventory->GetResources(B::Wood), 2);
    EXPECT_EQ(s.builds, 1);
}

// A bridge of wood sounds like the island's planks, one of stone like its
// rock, not like the grass the bare templates would give.
TEST(Building, ALaidBlockSoundsLikeItsMaterialUnderfoot) {
    for (auto [kind, prefix] : {std::pair{B::Wood, "Footstep_Wood"}, std::pair{B::Stone, "Footstep_Stone"}}) {
        EdgeScene s;
        ASSERT_NE(s.figure, nullptr);
        s.inventory->AddResource(kind, 1);
        s.Seconds(1);
        auto built = s.Built();
        ASSERT_EQ(built.size(), 1u) << prefix;
        GameObject& walker = s.world.CreateObject("Walker", s.map);
        walker.transform().SetPosition(built[0]->transform().position() + glm::vec3(0, 0.5f, 0));
        SoundAnimation& steps = walker.AddComponent<SoundAnimation>();
        s.Frames(1);
        steps.Footstep();
        EXPECT_EQ(s.Plays(prefix), 1u) << prefix;
        EXPECT_EQ(s.Plays("Footstep_Grass"), 0u) << prefix;
    }
}

TEST(Building, NothingIsLaidWithoutWoodOrStoneWhileFallingOrWhenTheCellIsTaken) {
    {
        EdgeScene s;
        s.inventory->AddResource(B::Gold, 5);
        s.Seconds(0.5f);
        EXPECT_TRUE(s.Built().empty()) << "gold is never built with";
    }
    {
        EdgeScene s;
        s.inventory->AddResource(B::Wood, 5);
        Rigidbody* body = s.figure->rb.get();
        body->SetUseGravity(false);
        body->SetVelocity(glm::vec3(0));
        s.figure->transform().SetPosition({0, -1, 3});  // over the sea
        s.Seconds(0.5f);
        EXPECT_TRUE(s.Built().empty()) << "a figure at height -1 is falling off";
    }
    {
        EdgeScene s;
        GameObject* pickup = s.Spawn("Pickups/Stone", {0, -0.5f, 1});
        ASSERT_NE(pickup, nullptr);
        pickup->GetComponent<Rigidbody>()->SetKinematic(true);
        s.inventory->AddResource(B::Wood, 5);
        s.Frames(3);
        EXPECT_TRUE(s.Built().empty()) << "a pickup in the cell";
        EXPECT_EQ(s.inventory->GetResources(B::Wood), 5);
    }
}

TEST(Building, WalkingOffTheEdgeLaysABridgeOneBlockAheadAtATime) {
    EdgeScene s;
    ASSERT_NE(s.figure, nullptr);
    s.inventory->AddResource(B::Stone, 6);
    s.Frames(30);  // settle on the ground
    Rigidbody* body = s.figure->rb.get();
    for (int i = 0; i < 60; ++i) {  // a second at walking speed, as the movement controller drives it
        glm::vec3 v = body->velocity();
        body->SetVelocity({0, v.y, s.figure->speed});
        s.Frames(1);
    }
    glm::vec3 at = s.figure->transform().position();
    EXPECT_GT(at.z, 3.5f) << "walked out over the sea";
    EXPECT_NEAR(at.y, 0, 0.05f) << "on the bridge, not falling";
    auto built = s.Built();
    EXPECT_EQ(int(built.size()), 6 - s.inventory->GetResources(B::Stone));
    EXPECT_GE(built.size(), 4u);
    for (size_t k = 0; k < built.size(); ++k)
        EXPECT_EQ(built[k]->transform().position(), glm::vec3(0, -0.5f, float(k + 1))) << "cell after cell";
}

}  // namespace
}  // namespace isle::test
