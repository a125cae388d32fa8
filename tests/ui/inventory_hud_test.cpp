#include <gtest/gtest.h>

#include <string>

#include "HudRound.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "ui/UI_Arrow.h"
#include "ui/UI_Item.h"

namespace isle::test {
namespace {

struct Bar : HudRound {
    using HudRound::HudRound;

    // The rows as the player reads them: "<block type picture>:<count>" in screen order.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (UI_Item* row : Shown<UI_Item>(*bar().itemContainer)) out.push_back(BlockName(*row) + row->text->text);
        return out;
    }
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        for (UI_Arrow* b : Shown<UI_Arrow>(*bar().arrowContainer))
            out.push_back(ArrowName(b->icon->picture) + b->text->text + (b->button->interactable ? "" : " (selected)"));
        return out;
    }
    std::string BlockName(const UI_Item& row) {
        for (BlockType t : {BlockType::Wood, BlockType::Stone, BlockType::Gold, BlockType::Diam})
            if (row.icon->picture == catalogues().Block(t)->sprite) return std::string(EnumNames<BlockType>::kNames[int(t)]) + " ";
        return "? ";
    }
    std::string ArrowName(const std::shared_ptr<const Image>& picture) {
        for (ArrowType t : {ArrowType::Wood, ArrowType::Stone, ArrowType::Gold, ArrowType::Diamond})
            if (picture == catalogues().Arrow(t)->sprite) return std::string(EnumNames<BlockType>::kNames[int(t)]) + " ";
        if (picture == bar().noArrows) return "none ";
        return "? ";
    }
    std::string Big() { return ArrowName(bar().iArrow->picture); }
    Button& ButtonOf(ArrowType t) { return *bar().ArrowButton(t)->button; }
};

}  // namespace

TEST(InventoryBar, RowsFollowThePlayersStockInTheOrderTheyCameAndLeaveAtZero) {
    Bar f;
    EXPECT_TRUE(f.Rows().empty()) << "the first island starts empty-handed";

    f.stock().GrabResource(BlockType::Wood);
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"Wood x1"}));
    f.stock().AddResource(BlockType::Stone, 12);
    f.stock().AddResource(BlockType::Wood, 2);
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"Wood x3", "Stone x12"}));

    // Spending the last of a type (as building does) takes its row away at once.
    f.stock().DropResource(BlockType::Wood, 3);
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"Stone x12"}));
    f.Frames();
    EXPECT_EQ(f.bar().itemContainer->transform().children().size(), 1u) << "the row's object is gone too";
    // Back again, it queues at the end.
    f.stock().AddResource(BlockType::Wood, 1);
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"Stone x12", "Wood x1"}));

    // Only the player's figure is shown.
    f.bot(0)._Inventory->AddResource(BlockType::Gold, 4);
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"Stone x12", "Wood x1"}));
}

TEST(InventoryBar, ANewKindIsSelectedAndATapSelectsAnother) {
    Bar f;
    f.bow().AddArrow(ArrowType::Wood, 2);
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Wood x2 (selected)"}));
    EXPECT_EQ(f.Big(), "Wood ");

    // A crafted first gold arrow while wood is chosen: it becomes the one shot next.
    f.bow().AddArrow(ArrowType::Gold, 1);
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Wood x2", "Gold x1 (selected)"}));
    EXPECT_EQ(f.bow().CurrentArrowType, ArrowType::Gold);
    EXPECT_EQ(f.Big(), "Gold ");
    // More of a kind already shown only changes its count.
    f.bow().AddArrow(ArrowType::Wood, 1);
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Wood x3", "Gold x1 (selected)"}));
    EXPECT_EQ(f.bow().CurrentArrowType, ArrowType::Gold);

    f.Press(&f.ButtonOf(ArrowType::Wood));
    EXPECT_EQ(f.bow().CurrentArrowType, ArrowType::Wood);
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Wood x3 (selected)", "Gold x1"}));
    EXPECT_EQ(f.Big(), "Wood ");
    EXPECT_FALSE(f.ButtonOf(ArrowType::Wood).Click()) << "the selected kind's button cannot be tapped";

    // A count of nothing for a kind without a button changes nothing.
    f.bar().UpdateArrow(ArrowType::Diamond, 0);
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Wood x3 (selected)", "Gold x1"}));
    EXPECT_EQ(f.bow().CurrentArrowType, ArrowType::Wood);
}

TEST(InventoryBar, ShotsEmptyButtonsFallBackAndFinallyShowNoArrows) {
    Bar f;
    f.bow().AddArrow(ArrowType::Wood, 1);
    f.bow().AddArrow(ArrowType::Stone, 1);
    ASSERT_EQ(f.bow().CurrentArrowType, ArrowType::Stone);

    f.Shoot();
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Wood x1"}));
    EXPECT_EQ(f.Big(), "Stone ") << "the spent kind stays on show until the next selection";

    // Stone is still the choice; the shot falls back to wood and the bar says so.
    f.Shoot();
    EXPECT_EQ(f.bow().CurrentArrowType, ArrowType::Stone);
    EXPECT_EQ(f.Big(), "Wood ");
    EXPECT_TRUE(f.Buttons().empty());

    f.Shoot();
    EXPECT_EQ(f.Big(), "none ");

    // A kind that comes back after running out gets a new button at the end, selected.
    f.bow().AddArrow(ArrowType::Gold, 2);
    f.bow().AddArrow(ArrowType::Wood, 1);
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Gold x2", "Wood x1 (selected)"}));
}

TEST(InventoryBar, HomeEmptiesTheBarAndTheNextFigureFillsItAgain) {
    Bar f(2);  // from the second level on, every figure starts with three wooden arrows
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Wood x3 (selected)"}));
    f.stock().AddResource(BlockType::Stone, 2);
    f.bow().AddArrow(ArrowType::Gold, 1);
    ASSERT_EQ(f.Rows().size(), 1u);

    ASSERT_TRUE(f.game().menuGame->bBack->Click());
    EXPECT_TRUE(f.Rows().empty());
    EXPECT_TRUE(f.Buttons().empty());
    EXPECT_EQ(f.Big(), "Gold ") << "the picture stays as it was";
    // The old figure's rows go at the end of the frame; the new figure's
    // starting arrows arrive before its first one.
    f.Frames();
    EXPECT_EQ(f.bar().itemContainer->transform().children().size(), 0u);
    EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"Wood x3 (selected)"}));
    EXPECT_EQ(f.bow().CurrentArrowType, ArrowType::Wood);
    EXPECT_EQ(f.bar().arrowContainer->transform().children().size(), 1u);
}

}  // namespace isle::test
