/*
 * Drives a bow directly and compares its stock, its events and the arrows it makes. The bench
 * stands one figure on a floor, lets it start, and then records the bow's events as text in the
 * order they fire, so a test can clear the log and compare the exact sequence that follows. The
 * last test uses the full game fixture instead, as a figure's starting stock depends on the level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../flow/GameFixture.h"
#include "CombatWorld.h"
#include "characters/Player.h"
#include "gathering/ItemController.h"

namespace isle::test {
namespace {

// A figure whose bow reports every event into `log`.
struct BowBench : CombatWorld {
    Character* figure = nullptr;
    BowController* bow = nullptr;
    std::vector<std::string> log;
    // These are plain pointers and do not follow an arrow that is destroyed, so read an arrow
    // through them only before further frames run.
    std::vector<Arrow*> shot;

    BowBench() {
        Floor(-3, 3, -3, 3);
        figure = &Figure({0, 0, 0});
        Frames(2);
        bow = figure->_BowController.get();
        // The handlers capture this bench itself, so it has to stay at one address while its bow
        // can still raise events.
        bow->OnUpdateArrow.Add([this](ArrowType t, int n) { log.push_back("update " + Name(t) + " " + std::to_string(n)); });
        bow->OnSelectArrow.Add([this](ArrowType t) { log.push_back("select " + Name(t)); });
        bow->NoMoreArrows.Add([this] { log.push_back("none"); });
        bow->OnShoot.Add([this](float shake, Arrow& a) {
            log.push_back("shoot " + std::to_string(shake));
            shot.push_back(&a);
        });
    }
    static std::string Name(ArrowType t) { return EnumNames<ArrowType>::kNames[int(t)]; }
    void Shoot() {
        // Raised first, because ThrowArrow does nothing while the bow is lowered.
        bow->SetIsActive(true);
        bow->ThrowArrow();
    }
};

TEST(Bow, AShotFallsBackToAKindInStockWithoutChangingTheChoice) {
    BowBench b;
    b.bow->AddArrow(ArrowType::Gold, 2);
    b.bow->CurrentArrowType = ArrowType::Stone;
    b.log.clear();
    b.Shoot();
    ASSERT_EQ(b.shot.size(), 1u);
    // Speed and force are taken from the shipped template rather than written here, so retuning
    // the arrows does not break the test.
    const Arrow& gold = *b.data->Arrow(ArrowType::Gold)->template_->GetComponent<Arrow>();
    EXPECT_EQ(b.shot[0]->speed, gold.speed) << "a gold arrow left the bow";
    EXPECT_EQ(b.shot[0]->Origin.get(), b.figure);
    // The order is part of the check: the fallback kind is announced before the shot, and the
    // count drops after it. The shake is the arrow's force divided by 40.
    EXPECT_EQ(b.log, (std::vector<std::string>{"select Gold", "shoot " + std::to_string(gold.force / 40),
                                               "update Gold 1"}));
    EXPECT_EQ(b.bow->CurrentArrowType, ArrowType::Stone);
    glm::vec3 from = b.bow->spawn->transform().position();
    EXPECT_LT(glm::distance(b.shot[0]->transform().position(), from), 1e-4f) << "it leaves from the spawn point";
}

TEST(Bow, TheLastArrowOfAKindLeavesTheStockAndANewKindTakesItsPlace) {
    BowBench b;
    b.bow->AddArrow(ArrowType::Wood, 3);
    b.bow->AddArrow(ArrowType::Diamond, 2);
    EXPECT_EQ(b.bow->ArrowCount(), 5);
    b.bow->AddArrow(ArrowType::Wood, -2);  // down to one wooden arrow
    b.log.clear();
    b.Shoot();
    EXPECT_EQ(b.log.back(), "update Wood 0");
    EXPECT_EQ(b.bow->GetArrow(ArrowType::Wood), 0);
    b.bow->AddArrow(ArrowType::Stone, 1);
    using Stock = std::vector<std::pair<ArrowType, int32_t>>;
    // Stone was added after Diamond yet comes first, in the entry Wood gave up. With the old entry
    // merely closed up, the order would be Diamond, Stone.
    EXPECT_EQ(b.bow->Stock(), (Stock{{ArrowType::Stone, 1}, {ArrowType::Diamond, 2}}));
    // Starts as a kind that is out of stock, so the check below can only pass if the call writes
    // its result here.
    ArrowType first = ArrowType::Wood;
    ASSERT_TRUE(b.bow->FindArrowInDic(first));
    EXPECT_EQ(first, ArrowType::Stone);

    b.Shoot();  // Wood is still the choice: falls back to Stone, its last one
    b.Shoot();
    b.Shoot();
    EXPECT_FALSE(b.bow->HasArrow());
    b.log.clear();
    b.Shoot();
    EXPECT_EQ(b.log, (std::vector<std::string>{"none"}));
    // One Wood, one Stone and two Diamond; the attempt on the empty stock added none.
    EXPECT_EQ(b.shot.size(), 4u);

    // With an arrow in stock, the silence below comes from the lowered bow and not from an empty
    // one, which would log "none".
    b.bow->AddArrow(ArrowType::Wood, 1);
    b.bow->SetIsActive(false);
    b.log.clear();
    b.bow->ThrowArrow();
    EXPECT_TRUE(b.log.empty()) << "a lowered bow does nothing at all";
}

TEST(Bow, RaisingPutsTheBowInHandAndLoweringLeavesItThere) {
    BowBench b;
    ItemController& items = *b.figure->_itemController;
    GameObject& model = *b.bow->bowModel;
    ASSERT_EQ(items.currentCategory(), ItemCategory::Axe);
    // A frame is run after each change before the model is looked at, as its visibility is brought
    // up to date during frames.
    b.Frames(1);
    EXPECT_FALSE(model.activeSelf());
    b.bow->SetIsActive(true);
    b.Frames(1);
    EXPECT_EQ(items.currentCategory(), ItemCategory::Bow);
    EXPECT_TRUE(model.activeSelf());
    EXPECT_TRUE(b.figure->BowIsActive());
    b.bow->SetIsActive(false);
    b.Frames(1);
    EXPECT_TRUE(model.activeSelf()) << "still in hand";
    EXPECT_FALSE(b.figure->BowIsActive());
    items.SelectItem(ItemCategory::Pickaxe);
    b.Frames(1);
    EXPECT_FALSE(model.activeSelf());
}

TEST(Bow, FiguresStartWithThreeWoodenArrowsFromTheSecondLevelOn) {
    for (int level : {1, 2, 5}) {
        SCOPED_TRACE(level);
        GameFixture f(level, "assets");
        f.Frames(2);
        Character* figure = QVBehaviour::PLAYER->_Character();
        ASSERT_NE(figure, nullptr);
        using Stock = std::vector<std::pair<ArrowType, int32_t>>;
        // Level 2 is the first with a stock, so 1 and 2 test both sides of the boundary and 5
        // shows that the count does not grow.
        Stock expected = level >= 2 ? Stock{{ArrowType::Wood, 3}} : Stock{};
        EXPECT_EQ(figure->_BowController->Stock(), expected);
    }
}

}  // namespace
}  // namespace isle::test
