#include <gtest/gtest.h>

#include <cmath>

#include "../flow/GameFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/UI_Inventory.h"

namespace isle::test {
namespace {

// The edges a phone's notch and home indicator cover: the round's Back
// button and arrow buttons, and the home screen's top row, keep clear of
// them, and follow them when they change.
struct SafeRound : GameFixture {
    SafeRound() : GameFixture(0, "assets") {
        world.screen() = {780, 1688};
        Frames(2);
    }
    static UiRect RectOf(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect(); }
    UiRect Back() { return RectOf(game().menuGame->bBack->gameObject()); }
    UiRect Arrows() { return RectOf(*game().menuGame->inventory->arrowContainer); }
    UiRect Settings() { return RectOf(game().menuHome->bSetting->gameObject()); }
};

TEST(SafeArea, EdgeButtonsStayClearOfTheCoveredEdgesAndFollowThem) {
    SafeRound f;
    const float h = 1688;
    const UiRect settingsBefore = f.Settings();
    f.world.safeInsets() = {.left = 0, .right = 0, .top = 94, .bottom = 68};
    f.Frames(1);
    EXPECT_NEAR(f.Settings().max().y, settingsBefore.max().y - 94, 0.5f) << "the home screen's top row comes down";

    f.PressPlay();
    f.Frames(2);
    f.world.safeInsets() = {};
    f.Frames(1);
    const UiRect back = f.Back(), arrows = f.Arrows();
    f.world.safeInsets() = {.left = 30, .right = 40, .top = 94, .bottom = 68};
    f.Frames(1);
    EXPECT_NEAR(f.Back().max().y, back.max().y - 94, 0.5f);
    EXPECT_NEAR(f.Back().min.x, back.min.x + 30, 0.5f);
    EXPECT_LE(f.Back().max().y, h - 94);
    EXPECT_NEAR(f.Arrows().min.y, arrows.min.y + 68, 0.5f);
    EXPECT_NEAR(f.Arrows().max().x, arrows.max().x - 40, 0.5f);
    // A tap where the Back button now is goes to it.
    const UiRect now = f.Back();
    EXPECT_TRUE(f.game().menuGame->bBack->GetComponent<RectTransform>()->Contains(now.min + now.size * 0.5f));

    // What a platform should never report counts as no inset.
    f.world.safeInsets() = {.left = -50, .right = std::nanf(""), .top = INFINITY * 0, .bottom = -1};
    f.Frames(1);
    EXPECT_NEAR(f.Back().max().y, back.max().y, 0.5f);
    EXPECT_NEAR(f.Arrows().min.y, arrows.min.y, 0.5f);
}

}  // namespace
}  // namespace isle::test
