/*
 * Crafts arrows from measured stocks and checks that the affordability test, the bow's count and
 * the inventory's contents and events all agree. A figure is spawned for each table row in one
 * shared world, stocked, sent through Anvil's static calls and then destroyed. The other test
 * follows an anvil placed under a map through the frames in which the map is hidden and then
 * shown, to see when it joins the round's list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatWorld.h"
#include "combat/Anvil.h"
#include "flow/Map.h"
#include "gathering/Inventory.h"

namespace isle::test {
namespace {

struct Holding {
    int wood, material;
};

TEST(Anvil, CraftsOneArrowForTwoWoodAndOneOfItsMaterial) {
    struct Case {
        const char* name;
        BlockType material;
        ArrowType arrow;
        Holding held;
        bool crafted;
        Holding left;
    };
    const Case cases[] = {
        {"three wood", BlockType::Wood, ArrowType::Wood, {3, 3}, true, {0, 0}},
        {"two wood", BlockType::Wood, ArrowType::Wood, {2, 2}, false, {2, 2}},
        {"two wood, a stone", BlockType::Stone, ArrowType::Stone, {2, 1}, true, {0, 0}},
        {"one wood, five stone", BlockType::Stone, ArrowType::Stone, {1, 5}, false, {1, 5}},
        {"wood, no gold", BlockType::Gold, ArrowType::Gold, {6, 0}, false, {6, 0}},
        {"diamond", BlockType::Diam, ArrowType::Diamond, {4, 2}, true, {2, 1}},
    };
    CombatWorld w;
    w.Floor(-3, 3, -3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character& figure = w.Figure({0, 0, 0});
        w.Frames(1);
        Inventory& inventory = *figure._Inventory;
        inventory.AddResource(BlockType::Wood, c.held.wood);
        // For wooden arrows the material column repeats the wood count, so adding it as well would
        // turn the row of 3 into 6.
        if (c.material != BlockType::Wood) inventory.AddResource(c.material, c.held.material);
        EXPECT_EQ(Anvil::HasArrowResource(&figure, c.material), c.crafted);
        int updates = 0;
        // Listening starts after the stock is filled, so only the craft's own changes count. A
        // wooden arrow also gives two: 2 wood as the shaft's price, then 1 as its material.
        inventory.OnUpdateResources.Add([&] { ++updates; });
        Anvil::CraftArrow(&figure, c.arrow, c.material);
        EXPECT_EQ(figure._BowController->GetArrow(c.arrow), c.crafted ? 1 : 0);
        EXPECT_EQ(updates, c.crafted ? 2 : 0) << "one change for the wood, one for the material";
        EXPECT_EQ(inventory.GetResources(BlockType::Wood), c.left.wood);
        if (c.material != BlockType::Wood) {
            EXPECT_EQ(inventory.GetResources(c.material), c.left.material);
        }
        if (c.crafted && c.left.wood == 0) {
            EXPECT_EQ(inventory.Find(BlockType::Wood), nullptr) << "entry removed";
        }
        w.world.Destroy(&figure.gameObject());
        // The next figure spawns at the same origin, so this one has to be gone first.
        w.Frames(1);
    }
    EXPECT_FALSE(Anvil::HasArrowResource(nullptr, BlockType::Wood));
}

TEST(Anvil, JoinsTheRoundsListWhenItStarts) {
    CombatWorld w;
    GameObject& map = w.world.CreateObject("Map");
    Map& round = map.AddComponent<Map>();
    GameObject* anvil = w.world.Instantiate(*w.world.resources().LoadTemplate("Props/Anvil"), &map);
    w.Frames(2);
    EXPECT_TRUE(round.Anvils().empty()) << "a fresh map hides itself until its round starts";
    map.SetActive(true);
    w.Frames(1);
    ASSERT_EQ(round.Anvils().size(), 1u);
    EXPECT_EQ(round.Anvils()[0].get(), anvil->GetComponent<Anvil>());
}

}  // namespace
}  // namespace isle::test
