/*
 * Checks that the records for blocks, items and arrows are found by their type, and that repeated,
 * missing or misspelt ones are reported. A fixture world over small test content spawns the data
 * object from a template path; its tests then look records up and count or search the captured log
 * lines. The last test does the same with the shipped data and walks from its records to the
 * templates, pickups and figures they point at. Every test registers the component types and
 * resets the data's instance before it loads anything.
 */
#include <gtest/gtest.h>

#include <set>

#include "bots/Bot.h"
#include "characters/Character.h"
#include "flow/GamePersistentData.h"
#include "flow/StartupScene.h"
#include "gathering/Block.h"
#include "gathering/BreakBehaviour.h"
#include "gathering/BuildController.h"
#include "gathering/Inventory.h"
#include "gathering/ItemController.h"
#include "gathering/Pickup.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle::test {

// The component types go in before any template is loaded, since templates name them.
// ResetInstance is called on the class and not on this world, so each test starts with it rather
// than relying on what the test before left.
struct CatalogueFixture {
    World world;
    CatalogueFixture() {
        world.SetAssetRoot("tests/fixtures/content");
        RegisterGameComponents(world.components());
        GamePersistentData::ResetInstance();
    }
    // Null has three causes: the template was refused, it could not be cloned, or the clone has no
    // GamePersistentData. The bad enum test relies on the first.
    GamePersistentData* Spawn(const char* path) {
        GameObject* tpl = world.resources().LoadTemplate(path);
        if (!tpl) return nullptr;
        GameObject* clone = world.Instantiate(*tpl);
        return clone ? clone->GetComponent<GamePersistentData>() : nullptr;
    }
};

TEST(Catalogues, RecordsInAnyOrderAreFoundByTheirType) {
    CatalogueFixture f;
    GamePersistentData* data = f.Spawn("Data/Catalogue");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->BlockDic().size(), 10u);
    for (auto& [type, record] : data->BlockDic()) EXPECT_EQ(record->blockType, type);
    // Pointers are compared: the record's reference and a load by path must give the very same
    // template, not two equal copies.
    EXPECT_EQ(data->Block(BlockType::Diam)->template_.get(), f.world.resources().LoadTemplate("Templates/Plain"));
    const ItemData* axe = data->Item(ItemType::AxeGold);
    ASSERT_NE(axe, nullptr);
    EXPECT_FLOAT_EQ(axe->damage, 3);
    EXPECT_EQ(data->Arrow(ArrowType::Gold)->arrowType, ArrowType::Gold);
    // The capture opens before the first lookup, because only that one logs; the second lookup is
    // there to show that it adds no line.
    ScopedLogCapture capture;
    EXPECT_EQ(data->Item(ItemType::Bow), nullptr);
    EXPECT_EQ(data->Item(ItemType::Bow), nullptr);
    EXPECT_EQ(capture.Count("has no record"), 1u) << "a missing record is reported once";
}

TEST(Catalogues, ARepeatedTypeStopsThatCatalogueAndUnknownNamesAreContentErrors) {
    CatalogueFixture f;
    ScopedLogCapture capture;
    GamePersistentData* data = f.Spawn("Data/Duplicate");
    ASSERT_NE(data, nullptr);
    // Two and not three: reading ends at the repeated Stone, so the Gold that follows it is lost
    // as well.
    EXPECT_EQ(data->BlockDic().size(), 2u) << "Stone and Wood; the second Stone and Gold are left out";
    EXPECT_TRUE(capture.Contains("second record"));
    // An unknown name refuses the whole template and nothing is spawned, whereas the repeated type
    // above still gave a usable object.
    EXPECT_EQ(f.Spawn("Data/BadEnum"), nullptr);
    EXPECT_TRUE(capture.Contains("BadEnum.json: /object/components/0/blockDatas/0/blockType: 'Granite' is not one of Wood, Stone"));
}

}  // namespace isle::test

namespace isle::test {

TEST(Catalogues, TheShippedCataloguesHoldWhatTheGameLooksUp) {
    World world;
    RegisterGameComponents(world.components());
    GamePersistentData::ResetInstance();
    GameObject* tpl = world.resources().LoadTemplate("Data/GamePersistentData");
    ASSERT_NE(tpl, nullptr);
    GamePersistentData* data = world.Instantiate(*tpl)->GetComponent<GamePersistentData>();
    // Each type is a key of its own, so a size equal to the number of kinds means that no kind
    // lacks its record.
    EXPECT_EQ(data->BlockDic().size(), size_t(kBlockTypeCount));
    EXPECT_EQ(data->ItemDic().size(), size_t(kItemTypeCount));
    for (auto& [type, block] : data->BlockDic()) EXPECT_TRUE(block->template_) << int(type);
    ASSERT_TRUE(data->botTemplate);
    EXPECT_NE(data->botTemplate->GetComponent<Bot>(), nullptr);
    ASSERT_GE(data->characterTemplates.size(), 4u);
    for (auto& figure : data->characterTemplates) {
        ASSERT_TRUE(figure);
        EXPECT_NE(figure->GetComponent<Character>(), nullptr);
        EXPECT_TRUE(figure->CompareTag("Player"));
        // Every figure gathers and builds, with a hand to hold its tool.
        EXPECT_NE(figure->GetComponent<Inventory>(), nullptr);
        EXPECT_NE(figure->GetComponent<BuildController>(), nullptr);
        ItemController* items = figure->GetComponent<ItemController>();
        ASSERT_NE(items, nullptr);
        EXPECT_TRUE(items->_itemPivot);
        BreakBehaviour* strikes = figure->GetComponent<BreakBehaviour>();
        ASSERT_NE(strikes, nullptr);
        EXPECT_TRUE(strikes->_breakPoint);
        // A set drops repeats, so this asks for both kinds of strike and no third, whatever the
        // number of entries.
        std::set<BreakType> kinds;
        for (const BreakItem& item : strikes->_items) kinds.insert(item.breakType);
        EXPECT_EQ(kinds, (std::set<BreakType>{BreakType::Axe, BreakType::Pickaxe}));
    }
    // What breakables drop, each with its pickup; what characters build with.
    for (BlockType t : {BlockType::Wood, BlockType::Stone, BlockType::Gold, BlockType::Diam, BlockType::Sapphire}) {
        const BlockData* block = data->Block(t);
        ASSERT_TRUE(block && block->pickup) << int(t);
        const Pickup* pickup = block->pickup->GetComponent<Pickup>();
        ASSERT_NE(pickup, nullptr) << int(t);
        // A pickup carries its own kind apart from the record that points at it; if the two
        // differed, breaking one kind would pay out another.
        EXPECT_EQ(pickup->_BlockType(), t);
        EXPECT_TRUE(block->pickup->CompareTag("Pickup"));
    }
    for (BlockType t : {BlockType::Wood, BlockType::Stone}) {
        const Block* cell = data->Block(t)->template_->GetComponent<Block>();
        ASSERT_NE(cell, nullptr) << int(t);
        EXPECT_EQ(cell->_BlockType(), t);
    }
    // Every tool but the bow (which its figure carries) is a model to hold.
    for (auto& [type, item] : data->ItemDic()) {
        if (type == ItemType::Bow) continue;
        EXPECT_TRUE(item->template_) << int(type);
    }
}

}  // namespace isle::test
