#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/Player.h"
#include "characters/UI_Touch.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedTouches.h"

namespace isle::test {

// The real game over the shipped islands, in a round, with scripted fingers.
struct TouchRound : GameFixture {
    ScriptedTouches& fingers;
    struct Report {
        glm::vec2 v;
        e_Action action;
    };
    std::vector<Report> left;
    std::vector<std::string> order;

    explicit TouchRound(glm::ivec2 screen = {1248, 2688})
        : GameFixture(0, "assets"), fingers(Input::Of(world).EmplaceSource<ScriptedTouches>()) {
        world.screen() = {screen.x, screen.y};
        Frames(2);
        PressPlay();
        Frames(40);
        CustomJoystick& stick = *game().menuGame->joystickL;
        stick.onMove().Add([this](glm::vec2 v, e_Action a) {
            left.push_back({v, a});
            order.push_back(a == e_Action::BEGAN ? "BEGAN" : a == e_Action::ENDED ? "ENDED" : "EXECUTING");
        });
        stick.OnBegan.Add([this] { order.push_back("OnBegan"); });
        stick.OnEnded.Add([this] { order.push_back("OnEnded"); });
    }
    CustomJoystick& stick() { return *game().menuGame->joystickL; }
    glm::vec2 Screen(float fx, float fy) {
        return {fx * float(world.screen().width), fy * float(world.screen().height)};
    }
    Character& figure() { return *QVBehaviour::PLAYER->_Character(); }
};

TEST(Joystick, AGestureReportsBeganThenExecutingThenEndedWithTheLastVector) {
    TouchRound f;
    glm::vec2 start = f.Screen(0.25f, 0.3f);
    f.fingers.Press(1, start);
    f.Frames(1);
    f.fingers.Move(1, start + glm::vec2(100, 0));  // 100 reference pixels on this screen
    f.Frames(1);
    f.Frames(1);  // held still
    f.fingers.Release(1);
    f.Frames(2);
    EXPECT_EQ(f.order, (std::vector<std::string>{"BEGAN", "OnBegan", "EXECUTING", "EXECUTING", "ENDED", "OnEnded"}));
    ASSERT_EQ(f.left.size(), 4u);
    EXPECT_EQ(f.left[0].v, glm::vec2(0));
    EXPECT_NEAR(f.left[1].v.x, 0.5f, 1e-4);
    EXPECT_NEAR(f.left[3].v.x, 0.5f, 1e-4) << "the end carries the last vector";
}

TEST(Joystick, TheVectorIsTheSameOnEveryScreenAndADraggingStartNeverPassesOne) {
    for (glm::ivec2 screen : {glm::ivec2(1248, 2688), glm::ivec2(624, 1344), glm::ivec2(1080, 2340)}) {
        TouchRound f(screen);
        float s = float(screen.y) / 2688.0f;
        glm::vec2 start = f.Screen(0.25f, 0.3f);
        f.fingers.Press(1, start);
        f.Frames(1);
        f.fingers.Move(1, start + glm::vec2(0, 100 * s));
        f.Frames(1);
        EXPECT_NEAR(f.left.back().v.y, 0.5f, 1e-3) << screen.y;
        f.fingers.Move(1, start + glm::vec2(0, 600 * s));  // three rings away
        f.Frames(1);
        EXPECT_NEAR(glm::length(f.left.back().v), 1.0f, 1e-3) << "the start point is dragged along";

        f.stick().isStatic = true;
        f.fingers.Move(1, start + glm::vec2(0, 800 * s));
        f.Frames(1);
        EXPECT_NEAR(glm::length(f.left.back().v), 2.0f, 1e-3) << "a static start stays: the vector grows";
    }
}

TEST(Joystick, OnlyTouchesStrictlyInsideTheBandAndOnThePressedAreaCount) {
    TouchRound f;
    Touch t;
    f.fingers.Press(1, {0.5f * 1248, 1000});  // exactly on the band's edge
    f.Frames(1);
    EXPECT_FALSE(f.stick().IsInScreenWidth(t));
    f.fingers.Release(1);
    f.Frames(1);
    EXPECT_TRUE(f.left.empty());

    f.stick().uiTouch->gameObject().SetActive(false);  // the area is not pressed by this finger
    f.fingers.Press(2, f.Screen(0.2f, 0.3f));
    f.Frames(2);
    EXPECT_TRUE(f.left.empty()) << "a finger in the band but not on the touch area moves nothing";
}

TEST(Joystick, DraggingTheLeftStickWalksTheFigureThatWayAndReleasingStopsIt) {
    TouchRound f;
    Character& figure = f.figure();
    ASSERT_TRUE(figure.OnGround);
    glm::vec3 before = figure.transform().position();
    glm::vec2 start = f.Screen(0.25f, 0.3f);
    f.fingers.Press(1, start);
    f.Frames(1);
    f.fingers.Move(1, start + glm::vec2(0, 200));  // full deflection, screen up = world +z
    f.Frames(60);
    glm::vec3 walked = figure.transform().position() - before;
    EXPECT_GT(walked.z, 2.5f) << "about a second at 4 units per second";
    EXPECT_LT(std::abs(walked.x), 0.3f);
    EXPECT_GT(figure.transform().forward().z, 0.9f);
    size_t steps = 0;
    for (auto& play : f.world.silentAudio().plays)
        if (play.clip.rfind("Footstep_Grass", 0) == 0 && play.volume == 0.3f) ++steps;
    EXPECT_GE(steps, 2u) << "the walk cycle's events play grass footsteps";

    f.fingers.Release(1);
    f.Frames(3);
    glm::vec3 v = figure.rb->velocity();
    EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), 0, 1e-3) << "it stops at once";
}

TEST(Joystick, ArrowKeysWalkLikeTheLeftStickOnADesktop) {
    TouchRound f;
    Character& figure = f.figure();
    f.fingers.KeyDown(Key::D);
    f.Frames(30);
    EXPECT_NEAR(figure.rb->velocity().x, figure.speed, 0.1) << "D walks toward +x";
    f.fingers.KeyUp(Key::D);
    f.Frames(3);
    EXPECT_NEAR(figure.rb->velocity().x, 0, 1e-3);
}

}  // namespace isle::test
