#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "../flow/GameFixture.h"
#include "WindowFingers.h"
#include "characters/CustomJoystick.h"
#include "characters/UI_Touch.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace isle::test {
namespace {

// Random fingers thrown at the headless game through the platform's input
// path: downs, moves, lifts and cancels of any finger, in any order, at any
// place (far off the screen, not a number), mouse drags and lost focus among
// them, across rounds won, lost and left. Nothing may break, and once every
// finger is up no stick may still be held.
struct Storm : GameFixture {
    WindowFingers fingers;
    std::mt19937 rng;
    std::set<int> down;  // the fingers the platform has reported down
    bool mouseDown = false;
    int gestures = 0;   // begun on either stick
    int outOfTurn = 0;  // reports that do not follow a gesture's phases
    bool held[2] = {false, false};

    explicit Storm(unsigned seed)
        : GameFixture(0, "assets"), fingers{Input::Of(world).EmplaceSource<PointerEvents>(), {}}, rng(seed) {
        world.random().Seed(int(seed));
        Frames(2);
        int i = 0;
        for (CustomJoystick* stick : {game().menuGame->joystickL.get(), game().menuGame->joystickR.get()}) {
            stick->OnBegan.Add([this] { ++gestures; });
            stick->onMove().Add([this, i](glm::vec2 v, e_Action a) {
                if ((a == e_Action::BEGAN) == held[i] || !std::isfinite(v.x) || !std::isfinite(v.y)) ++outOfTurn;
                held[i] = a != e_Action::ENDED;
            });
            ++i;
        }
        // A gesture dropped with the round it belonged to has no end report.
        game().onStateChange().Add([this](States) { held[0] = held[1] = false; });
    }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    glm::vec2 Anywhere() {
        const glm::vec2 screen(float(world.screen().width), float(world.screen().height));
        switch (Pick(20)) {
            case 0: return {Uniform(-1e7f, 1e7f), Uniform(-1e7f, 1e7f)};
            case 1: return {-Uniform(1, 5000), Uniform(0, screen.y)};
            case 2: return {Uniform(0, screen.x), screen.y + Uniform(1, 5000)};
            case 3: return {std::nanf(""), Uniform(0, screen.y)};
            default: return {Uniform(0, screen.x), Uniform(0, screen.y)};
        }
    }
    void Event() {
        const int finger = Pick(8);
        switch (Pick(12)) {
            case 0: case 1: case 2:
                fingers.Press(finger, Anywhere());
                down.insert(finger);
                break;
            case 3: case 4: case 5: case 6:
                fingers.Move(finger, Anywhere());
                break;
            case 7: case 8:
                fingers.Release(finger);
                down.erase(finger);
                break;
            case 9:
                fingers.Cancel(finger);
                down.erase(finger);
                break;
            case 10: {
                InputEvent e;
                e.type = mouseDown ? InputEvent::Type::MouseUp : InputEvent::Type::MouseDown;
                e.position = Anywhere();
                fingers.events.Feed(e);
                mouseDown = !mouseDown;
                break;
            }
            case 11:
                if (Pick(10) == 0) {
                    fingers.LoseFocus();
                    mouseDown = false;
                } else {
                    InputEvent e;
                    e.type = InputEvent::Type::MouseMove;
                    e.position = Anywhere();
                    fingers.events.Feed(e);
                }
                break;
        }
    }
    // Back into a round whenever one has ended.
    void KeepPlaying() {
        switch (game().state()) {
            case States::Home: PressPlay(); break;
            case States::Lose: Press(game().menuLose->bRetry.get()); break;
            case States::Win: Press(game().menuWin->bNext.get()); break;
            default: break;
        }
    }
    void LiftEverything() {
        for (int finger : down) fingers.Release(finger);
        down.clear();
        if (mouseDown) {
            InputEvent e;
            e.type = InputEvent::Type::MouseUp;
            fingers.events.Feed(e);
            mouseDown = false;
        }
    }
    void ExpectNothingHeld(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Input::Of(world).touchCount(), 0);
        for (CustomJoystick* stick : {game().menuGame->joystickL.get(), game().menuGame->joystickR.get()}) {
            EXPECT_FALSE(stick->isTouching()) << stick->gameObject().name();
            EXPECT_FALSE(stick->uiTouch->IsTouching()) << stick->gameObject().name();
        }
    }
};

TEST(TouchStorm, RandomFingersNeverBreakTheGameAndLeaveNoStickHeldOnceAllAreUp) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Storm f(seed);
        ScopedLogCapture log;  // the storm's bad events are logged, throttled; keep them off the test's output
        int rounds = 0;
        for (int frame = 0; frame < 1200; ++frame) {
            if (frame % 90 == 0 && f.game().state() != States::Playing) {
                f.KeepPlaying();
                ++rounds;
            }
            for (int n = f.Pick(5); n > 0; --n) f.Event();
            f.Frames(1);
        }
        EXPECT_GT(rounds, 0);
        EXPECT_GT(f.gestures, 50) << "the storm reaches the sticks";
        EXPECT_EQ(f.outOfTurn, 0) << "every report belongs to a gesture: BEGAN, EXECUTING..., ENDED";
        f.LiftEverything();
        f.Frames(3);
        f.ExpectNothingHeld("after the storm");
        // Once more inside a round, in case the storm ended between rounds.
        for (int i = 0; i < 4 && f.game().state() != States::Playing; ++i) {
            f.KeepPlaying();
            f.Frames(2);
        }
        ASSERT_EQ(f.game().state(), States::Playing);
        f.Frames(3);
        f.ExpectNothingHeld("in the next round");
    }
}

}  // namespace
}  // namespace isle::test
