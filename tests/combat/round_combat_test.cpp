/*
 * Plays the combat parts inside a real round on the shipped islands: the aim stick, the anvil menu
 * and the camera's shake. The fixture starts a round and removes the bots, so that the player's
 * figure is the only fighter until a test adds more. Tests then move the figure, raise stick
 * events or press a scripted finger, and run frames before they read the result, because zones,
 * menus and touches are handled during frames. Stocks given to the figure are chosen to fit the
 * price of 2 wood and 1 material.
 */
#include <gtest/gtest.h>

#include <string>

#include "../flow/GameFixture.h"
#include "bots/Bot.h"
#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/Player.h"
#include "combat/Anvil.h"
#include "combat/Arrow.h"
#include "combat/BowController.h"
#include "combat/Melee.h"
#include "combat/MenuAnvil.h"
#include "gathering/BreakBehaviour.h"
#include "gathering/Inventory.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/ui/RectTransform.h"

namespace isle::test {
namespace {

// A round on the first shipped island, the opponents taken out so that each
// test decides who takes part.
struct ShippedRound : GameFixture {
    // The order matters: the bots are there to remove only after Play has started the round, and
    // the frames at the end let the removals and the round's start settle before a test begins.
    explicit ShippedRound(int level = 1) : GameFixture(level, "assets") {
        Frames(2);
        PressPlay();
        // A Ref in the list may already be empty, hence the check inside the loop.
        for (auto& bot : game().map()->Bots())
            if (bot) world.Destroy(&bot->gameObject());
        Frames(40);
    }
    // Looked up on each call and not kept, so the helpers still give the current figure if a test
    // starts another round.
    Character& figure() { return *QVBehaviour::PLAYER->_Character(); }
    BowController& bow() { return *figure()._BowController; }
    CustomJoystick& aim() { return *game().menuGame->joystickR; }
    MenuAnvil& menu() { return *game().menuGame->menuAnvil; }
    // Searches below the map only, so an arrow placed anywhere else in the world is missed. The
    // first test uses this to show where the arrow belongs.
    std::vector<Arrow*> Arrows() { return game().map()->gameObject().GetComponentsInChildren<Arrow>(); }
};

TEST(PlayerBow, TheAimStickDrawsOnTouchAndShootsOnRelease) {
    ShippedRound r;
    BreakBehaviour& strikes = *r.figure()._BreakBehaviour;
    // The stick's event is raised directly, so no finger or screen position is involved here.
    r.aim().OnBegan.Invoke();
    EXPECT_TRUE(r.bow().IsActive());
    EXPECT_FALSE(strikes.enabled()) << "no striking while aiming";

    // The first level gives no starting arrows, so this is the only one. The release below spends
    // it, which leaves the empty bow needed at the end of the test.
    r.bow().AddArrow(ArrowType::Wood, 1);
    r.aim().OnEnded.Invoke();
    EXPECT_FALSE(r.bow().IsActive());
    EXPECT_TRUE(strikes.enabled());
    std::vector<Arrow*> arrows = r.Arrows();
    ASSERT_EQ(arrows.size(), 1u) << "the arrow belongs to the round's map";
    Ref<Arrow> arrow(arrows[0]);
    EXPECT_TRUE(arrow->collisionBonus->activeSelf()) << "the player's arrows catch wider";
    EXPECT_GT(QVBehaviour::CAM->GetComponent<CameraShake>()->shakeTimer(), 0);
    // Homing is still off just after the shot and comes on a little later. Seven frames at 60 a
    // second are about 0.117 s, just past that delay.
    EXPECT_EQ(arrow->follow, 0);
    r.Frames(7);  // a little over 0.1 s
    ASSERT_TRUE(arrow);
    EXPECT_FLOAT_EQ(arrow->follow, r.figure().followingArrows + 10) << "the player's arrows home";

    int empty = 0;
    r.bow().NoMoreArrows.Add([&] { ++empty; });
    r.aim().OnBegan.Invoke();
    r.aim().OnEnded.Invoke();
    EXPECT_EQ(empty, 1);
    EXPECT_FALSE(r.bow().IsActive()) << "an empty release still puts the bow down";
    EXPECT_TRUE(strikes.enabled());
}

TEST(AnvilMenu, OpensAtAnAnvilWithTheRowsThePlayerCanPayFor) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        ShippedRound r(level);
        ASSERT_FALSE(r.game().map()->Anvils().empty());
        // The one nearest the island's centre: well inside the ground, so
        // that the figure's builder has no gap in front of it to spend wood on.
        Anvil* nearest = nullptr;
        for (const Ref<Anvil>& a : r.game().map()->Anvils())
            if (!nearest || glm::length(a->transform().position()) < glm::length(nearest->transform().position()))
                nearest = a.get();
        Anvil& anvil = *nearest;
        MenuAnvil& menu = r.menu();
        ASSERT_EQ(menu.resources.size(), 4u);
        EXPECT_FALSE(menu.gameObject().activeSelf());

        Inventory& inventory = *r.figure()._Inventory;
        // 3 wood pays for a wooden arrow (2 + 1) and, with the 1 gold, for a gold one (2 + 1).
        // Stone and Diam have the wood but lack the material.
        inventory.AddResource(BlockType::Wood, 3);
        inventory.AddResource(BlockType::Gold, 1);
        // Set down one unit from the anvil and slightly above the ground. The frames that follow
        // let the zone notice the figure.
        r.figure().transform().SetPosition(anvil.transform().position() + glm::vec3(0, 0.05f, -1.0f));
        r.Frames(2);
        ASSERT_TRUE(menu.gameObject().activeSelf()) << "walking into the anvil's zone opens it";
        // A kind with no row also gives false, so the EXPECT_FALSE checks rely on the four rows
        // asserted above.
        auto enabled = [&](BlockType t) {
            for (auto& row : menu.resources)
                if (row.blockType == t) return row.button->interactable;
            return false;
        };
        EXPECT_TRUE(enabled(BlockType::Wood));
        EXPECT_TRUE(enabled(BlockType::Gold));
        EXPECT_FALSE(enabled(BlockType::Stone));
        EXPECT_FALSE(enabled(BlockType::Diam));

        bool tutorial = level == 1;
        // The first level counts as the tutorial, where these objects are hidden and the call to
        // action pulses. On the second both are the other way round.
        for (auto& hidden : menu.hideForTuto) EXPECT_EQ(hidden->activeSelf(), !tutorial);
        RectTransform& pulse = *menu.callToActionTuto->GetComponent<RectTransform>();
        r.Frames(19);  // 0.3 s: the end of the first leg
        // One leg takes 0.3 s and goes from 1 to 1.2. The tolerance allows for the frames not
        // falling exactly on its end.
        EXPECT_NEAR(pulse.scale.x, tutorial ? 1.2f : 1.0f, 0.02f);
        // 19 + 200 frames are about 3.65 s, just past twelve legs of 0.3 s. An even number of legs
        // ends at the starting scale, and the exact comparison shows that the pulse has stopped
        // there.
        r.Frames(60 * 3 + 20);  // past 3.6 s: twelve legs, back where it began
        EXPECT_FLOAT_EQ(pulse.scale.x, 1.0f);

        // Gathering more while it is open enables nothing until the next refresh.
        inventory.AddResource(BlockType::Stone, 1);
        // The figure could pay for stone now, with 3 wood and 1 stone, but rows are worked out on
        // a refresh and not on each change of the stock.
        EXPECT_FALSE(enabled(BlockType::Stone));
        const int before = r.bow().GetArrow(ArrowType::Wood);
        for (auto& row : menu.resources)
            if (row.blockType == BlockType::Wood) {
                EXPECT_TRUE(row.button->Click());
            }
        // The craft took all 3 wood. The gold and stone left over cannot buy anything without it,
        // so the refresh after the click has to close those rows too.
        EXPECT_EQ(r.bow().GetArrow(ArrowType::Wood), before + 1);
        for (auto& row : menu.resources)
            EXPECT_FALSE(row.button->interactable) << "the last wood went: every row is closed";

        r.figure().transform().SetPosition(anvil.transform().position() + glm::vec3(0, 0.05f, -4.0f));
        r.Frames(2);
        EXPECT_FALSE(menu.gameObject().activeSelf()) << "walking out closes it";
    }
}

TEST(AnvilMenu, ARoundThatEndsAtAnAnvilDoesNotLeaveItOpen) {
    ShippedRound r;
    Anvil& anvil = *r.game().map()->Anvils().front();
    r.figure().transform().SetPosition(anvil.transform().position() + glm::vec3(0, 0.05f, -1.0f));
    r.Frames(2);
    // Without an open menu here the final check would pass for the wrong reason.
    ASSERT_TRUE(r.menu().gameObject().activeSelf());
    // The round is left while the figure still stands in the zone, so no walking out closes the
    // menu. It has to be shut by the time the next round runs.
    r.game().SetState(States::Home);
    r.Frames(2);
    r.PressPlay();
    r.Frames(2);
    EXPECT_FALSE(r.menu().gameObject().activeSelf());
}

TEST(AnvilMenu, AFingerOnARowCraftsWithoutTouchingTheSticks) {
    ShippedRound r(2);
    // Fixes the screen's size in pixels, so the rows are laid out on known ground and the finger's
    // position can be taken from their rectangles.
    r.world.screen() = {1248, 2688};
    ScriptedTouches& finger = Input::Of(r.world).EmplaceSource<ScriptedTouches>();
    int sticks = 0;
    // Both sticks are counted, since a row may lie over either half of the screen.
    for (CustomJoystick* stick : {r.game().menuGame->joystickL.get(), r.game().menuGame->joystickR.get()})
        stick->OnBegan.Add([&] { ++sticks; });
    Anvil& anvil = *r.game().map()->Anvils().front();
    // Exactly the price of one stone arrow: 2 wood and 1 stone.
    r.figure()._Inventory->AddResource(BlockType::Wood, 2);
    r.figure()._Inventory->AddResource(BlockType::Stone, 1);
    r.figure().transform().SetPosition(anvil.transform().position() + glm::vec3(0, 0.05f, -1.0f));
    r.Frames(2);
    ASSERT_TRUE(r.menu().gameObject().activeSelf());
    const int before = r.bow().GetArrow(ArrowType::Stone);
    for (auto& row : r.menu().resources) {
        if (row.arrowType != ArrowType::Stone) continue;
        glm::vec2 centre = row.button->GetComponent<RectTransform>()->ScreenRect().center();
        // Press and release are given a frame each, so that both are seen. Done within one frame,
        // the touch could begin and end unnoticed.
        finger.Press(1, centre);
        r.Frames(1);
        finger.Release(1);
        r.Frames(1);
    }
    EXPECT_EQ(r.bow().GetArrow(ArrowType::Stone), before + 1);
    EXPECT_EQ(sticks, 0) << "the rows lie over the sticks' halves and take the finger first";
}

TEST(MeleeInRound, EveryBlowShakesThePlayersCameraWhoeverStrikes) {
    ShippedRound r;
    GameObject& mapObject = r.game().map()->gameObject();
    GameObject* tpl = r.world.resources().LoadTemplate("Characters/Character1");
    // Two other figures on the home islet, facing each other, away from the player's.
    GameObject* a = r.world.Instantiate(*tpl, {-3, 0.05f, -37}, Transform::EulerToQuat({0, 90, 0}), &mapObject);
    GameObject* b = r.world.Instantiate(*tpl, {-1.5f, 0.05f, -37}, Transform::EulerToQuat({0, -90, 0}), &mapObject);
    CameraShake& shake = *QVBehaviour::CAM->GetComponent<CameraShake>();
    int blows = 0;
    b->GetComponent<Character>()->OnKnockback.Add([&](float) { ++blows; });
    bool shook = false;
    // The loop stops in the very frame of the first blow, and shook is overwritten each time, so
    // it tells whether the camera was shaking in that frame and not at some earlier moment. 120
    // frames, about 2 s, leave room for the first blow to fall due.
    for (int i = 0; i < 120 && blows == 0; ++i) {
        r.Frames(1);
        shook = shake.shakeTimer() > 0;
    }
    ASSERT_EQ(blows, 1);
    EXPECT_TRUE(shook);
    // A shove pushes without crediting anyone, in a round just as in the small world.
    EXPECT_FALSE(b->GetComponent<Character>()->LastHit);
    (void)a;
}

}  // namespace
}  // namespace isle::test
