// Inventories (counts, events, the order entries enumerate in) and pickups
// (the grab window, the flight into the inventory, the credit and its sound,
// the self-removal of pickups nobody takes).

#include <gtest/gtest.h>

#include <vector>

#include "GatherFixture.h"
#include "gathering/Inventory.h"
#include "gathering/Pickup.h"

namespace isle::test {
namespace {

using B = BlockType;

std::vector<B> Order(const Inventory& inventory) {
    std::vector<B> out;
    for (const Resource* r : inventory.ResourceDic()) out.push_back(r->_BlockType());
    return out;
}

TEST(Inventory, CountsRaiseAnEventPerChangeAndADropToZeroRemovesTheEntryAfterItsListeners) {
    World world;
    Inventory& inventory = world.CreateObject("figure").AddComponent<Inventory>();
    std::vector<int> seen;  // the Wood count each listener call sees (-1: no entry)
    inventory.OnUpdateResources.Add([&] {
        const Resource* wood = inventory.Find(B::Wood);
        seen.push_back(wood ? wood->Resources() : -1);
    });

    inventory.AddResource(B::Wood, 3);
    EXPECT_EQ(seen, (std::vector<int>{0, 3})) << "created at 0, then counted";
    EXPECT_EQ(inventory.GetResources(B::Wood), 3);
    EXPECT_EQ(inventory.GetResources(B::Gold), 0) << "no entry reads as 0";

    seen.clear();
    inventory.DropResource(B::Gold, 1);
    EXPECT_TRUE(seen.empty()) << "dropping what is not held changes nothing, silently";
    inventory.DropResource(B::Wood, 5);
    EXPECT_EQ(seen, (std::vector<int>{0})) << "the listener still sees the emptied entry";
    EXPECT_EQ(inventory.Find(B::Wood), nullptr) << "then it is gone";

    seen.clear();
    inventory.SetResource(B::Wood, 0);
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
    ASSERT_NE(inventory.Find(B::Wood), nullptr) << "only a drop removes an entry; set to 0 it stays";
    inventory.AddResource(B::Wood, -2);
    EXPECT_EQ(inventory.GetResources(B::Wood), -2) << "adding is unchecked";
}

TEST(Inventory, ANewEntryTakesThePlaceOfTheMostRecentlyRemovedOne) {
    World world;
    Inventory& inventory = world.CreateObject("figure").AddComponent<Inventory>();
    for (B t : {B::Wood, B::Stone, B::Gold, B::Diam}) inventory.AddResource(t, 1);
    inventory.DropResource(B::Wood, 1);
    EXPECT_EQ(Order(inventory), (std::vector<B>{B::Stone, B::Gold, B::Diam}));
    inventory.AddResource(B::Wood, 2);
    EXPECT_EQ(Order(inventory), (std::vector<B>{B::Wood, B::Stone, B::Gold, B::Diam})) << "back in its old place";

    inventory.DropResource(B::Stone, 1);
    inventory.DropResource(B::Diam, 1);
    inventory.AddResource(B::Sapphire, 1);  // into Diam's place, freed last
    inventory.AddResource(B::Fruit, 1);     // then into Stone's
    inventory.AddResource(B::Cactus, 1);    // then at the end
    EXPECT_EQ(Order(inventory), (std::vector<B>{B::Wood, B::Fruit, B::Gold, B::Sapphire, B::Cactus}));
}

// An inventory standing on ground, and a pickup dropped beside it that does not fly off.
struct PickupScene : GatherWorld {
    Inventory* inventory = nullptr;
    PickupScene() {
        Ground(-4, 12, -4, 4);
        GameObject& figure = world.CreateObject("figure", map);
        inventory = &figure.AddComponent<Inventory>();
    }
    Pickup* Drop(const char* path, glm::vec3 at) {
        GameObject* o = Spawn(path, at);
        Pickup* p = o ? o->GetComponent<Pickup>() : nullptr;
        if (p) p->SetForce(0);  // straight up and down
        return p;
    }
    bool Held(Pickup* p) { return !p->GetComponent<Collider>()->enabled(); }
};

TEST(Pickups, AreTakenOnlyAfterHalfASecondAndCreditedWithAPopWhenTheyArrive) {
    PickupScene s;
    Pickup* stone = s.Drop("Pickups/Stone", {1, 0.3f, 0});
    Pickup* gold = s.Drop("Pickups/Gold", {-1, 0.3f, 1});
    ASSERT_TRUE(stone && gold);
    Ref<GameObject> stoneObject(&stone->gameObject());
    s.Seconds(0.45f);
    EXPECT_FALSE(s.Held(stone)) << "still flying: not grabbable";
    s.Seconds(0.1f);
    EXPECT_TRUE(s.Held(stone) && s.Held(gold)) << "both taken in the same frame";
    EXPECT_EQ(s.inventory->GetResources(B::Stone), 0) << "credited on arrival, not at the grab";
    s.Seconds(0.25f);
    EXPECT_EQ(s.inventory->GetResources(B::Stone), 1);
    EXPECT_EQ(s.inventory->GetResources(B::Gold), 1);
    EXPECT_FALSE(stoneObject) << "a pickup ends when its flight does";
    EXPECT_GE(s.Plays("Pop1"), 1u);
}

// Reach is measured to the pickup's surface, as the physics measures overlaps:
// a 0.35 m stone whose centre is 2.1 m away is within 2 m, one at 2.3 m is not.
TEST(Pickups, ReachIsMeasuredToThePickupsSurface) {
    PickupScene s;
    Pickup* near = s.Drop("Pickups/Stone", {2.1f, 0.3f, 0});
    Pickup* far = s.Drop("Pickups/Stone", {-2.3f, 0.3f, 0});
    ASSERT_TRUE(near && far);
    s.Seconds(0.6f);
    EXPECT_TRUE(s.Held(near));
    EXPECT_FALSE(s.Held(far));
}

TEST(Pickups, OneNobodyTakesGoesAfterTwentySecondsAndAGrabCancelsThat) {
    PickupScene s;
    Pickup* lone = s.Drop("Pickups/Wood", {10, 0.3f, 0});  // out of the inventory's reach
    Pickup* late = s.Drop("Pickups/Wood", {10, 0.3f, 2});
    ASSERT_TRUE(lone && late);
    Ref<GameObject> loneObject(&lone->gameObject()), lateObject(&late->gameObject());
    s.Seconds(19.9f);
    ASSERT_TRUE(loneObject && lateObject);
    s.inventory->transform().SetPosition({10, 0, 3.5f});  // now only `late` is within 2
    s.Seconds(0.15f);
    EXPECT_FALSE(loneObject) << "removed at 20 s";
    EXPECT_TRUE(lateObject) << "grabbed at 19.9 s: still flying, not removed by its timer";
    s.Seconds(0.1f);
    EXPECT_EQ(s.inventory->GetResources(B::Wood), 1);
}

TEST(Pickups, TheSpawnImpulseGoesDiagonallyOutAndUpByTheForce) {
    PickupScene s;
    GameObject* o = s.Spawn("Pickups/Wood", {4, 3, 0});
    ASSERT_NE(o, nullptr);
    o->GetComponent<Pickup>()->SetForce(0.5f);  // as a breakable's first pickup
    s.Frames(1);
    glm::vec3 v = o->GetComponent<Rigidbody>()->velocity();
    // Impulse normalize(±1, 0, ±1) * 5 * 0.5 + (0, 2, 0) on a body of mass 1; one step of gravity on top.
    EXPECT_NEAR(std::abs(v.x), 2.5f / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(std::abs(v.z), 2.5f / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(v.y, 2.0f, 0.25f);
}

}  // namespace
}  // namespace isle::test
