#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/WorldFixture.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/ScriptedTouches.h"

namespace isle::test {
namespace {

struct InputFixture : WorldFixture {
    Input& input = Input::Of(world);
    ScriptedTouches& script = input.EmplaceSource<ScriptedTouches>();

    // "id:Phase@x,y" for each touch of the frame, in list order.
    std::string Frame() {
        Frames(1);
        std::string out;
        for (const Touch& t : input.touches()) {
            if (!out.empty()) out += ' ';
            out += std::to_string(t.id) + ":" + TouchPhaseName(t.phase) + "@" + std::to_string(int(t.position.x)) +
                   "," + std::to_string(int(t.position.y));
        }
        return out;
    }
};

TEST(Input, FingersGoThroughTheirPhasesInTheOrderTheyWentDown) {
    InputFixture f;
    EXPECT_EQ(f.Frame(), "");
    f.script.Press(3, {10, 20});
    EXPECT_EQ(f.Frame(), "3:Began@10,20");
    EXPECT_EQ(f.Frame(), "3:Stationary@10,20");
    f.script.Move(3, {15, 20});
    f.script.Press(1, {500, 900});  // a lower id that went down later is listed after
    EXPECT_EQ(f.Frame(), "3:Moved@15,20 1:Began@500,900");
    f.script.Move(3, {15, 20});  // a move to where it already is: not a move
    EXPECT_EQ(f.Frame(), "3:Stationary@15,20 1:Stationary@500,900");
    f.script.Release(3);
    f.script.Move(1, {510, 900});
    EXPECT_EQ(f.Frame(), "3:Ended@15,20 1:Moved@510,900");
    f.script.Cancel(1);
    EXPECT_EQ(f.Frame(), "1:Canceled@510,900");
    EXPECT_EQ(f.Frame(), "");
    EXPECT_EQ(f.input.touchCount(), 0);
}

TEST(Input, EventsThatWouldSkipAPhaseWaitForTheNextFrame) {
    InputFixture f;
    // A tap within one frame: Began, then Ended, at the release position.
    f.script.Press(0, {100, 100});
    f.script.Move(0, {120, 100});
    f.script.Release(0, {130, 100});
    EXPECT_EQ(f.Frame(), "0:Began@120,100");
    EXPECT_EQ(f.Frame(), "0:Ended@130,100");
    EXPECT_EQ(f.Frame(), "");

    // Lift and press again with the same id in one frame: the old finger
    // ends, and the new one begins the frame after, where it went down.
    f.script.Press(0, {1, 1});
    f.Frame();
    f.script.Release(0);
    f.script.Press(0, {50, 60});
    f.script.Move(0, {55, 60});
    EXPECT_EQ(f.Frame(), "0:Ended@1,1");
    EXPECT_EQ(f.Frame(), "0:Began@55,60");
    EXPECT_EQ(f.Frame(), "0:Stationary@55,60");
}

TEST(Input, StrangeSequencesLogOneLineEachAndNeverBreakTheList) {
    struct Case {
        const char* name;
        std::vector<RawInputEvent> events;  // queued after finger 0 is held at (10, 10)
        const char* logFragment;
        const char* after;  // the frame's touches
    };
    using T = RawInputEvent::Type;
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        // Twice: the second line is held back by the throttle.
        {"move of an unknown finger",
         {RawInputEvent::Pointer(T::PointerMove, 7, {1, 1}), RawInputEvent::Pointer(T::PointerMove, 7, {2, 2})},
         "move of finger 7", "0:Stationary@10,10"},
        {"lift of an unknown finger", {RawInputEvent::Pointer(T::PointerUp, 7, {1, 1})}, "lift of finger 7", "0:Stationary@10,10"},
        {"second down of a held finger", {RawInputEvent::Pointer(T::PointerDown, 0, {40, 10})}, "went down again", "0:Moved@40,10"},
        {"down at NaN, then its move and lift",
         {RawInputEvent::Pointer(T::PointerDown, 5, {nan, 3}), RawInputEvent::Pointer(T::PointerMove, 5, {4, 4}),
          RawInputEvent::Pointer(T::PointerUp, 5, {4, 4})},
         "non-finite position; ignored", "0:Stationary@10,10"},
        {"move to NaN", {RawInputEvent::Pointer(T::PointerMove, 0, {nan, nan})}, "kept where it was", "0:Stationary@10,10"},
        {"lift at infinity", {RawInputEvent::Pointer(T::PointerUp, 0, {INFINITY, 0})}, "kept where it was", "0:Ended@10,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputFixture f;
        f.script.Press(0, {10, 10});
        f.Frame();
        ScopedLogCapture log;
        for (const RawInputEvent& e : c.events) f.script.Push(e);
        EXPECT_EQ(f.Frame(), c.after);
        EXPECT_EQ(log.Count("Input: "), 1u);
        EXPECT_TRUE(log.Contains(c.logFragment));
    }
}

TEST(Input, KeysAreHeldUntilReleasedAndDownForOneFrame) {
    InputFixture f;
    f.script.KeyDown(Key::Space);
    f.Frames(1);
    EXPECT_TRUE(f.input.GetKeyDown(Key::Space));
    EXPECT_TRUE(f.input.GetKey(Key::Space));
    EXPECT_FALSE(f.input.GetKey(Key::B));
    f.Frames(1);
    EXPECT_FALSE(f.input.GetKeyDown(Key::Space));
    EXPECT_TRUE(f.input.GetKey(Key::Space));
    f.script.KeyUp(Key::Space);
    f.script.KeyDown(Key::N);  // a tap within one frame still counts as down that frame
    f.script.KeyUp(Key::N);
    f.Frames(1);
    EXPECT_FALSE(f.input.GetKey(Key::Space));
    EXPECT_TRUE(f.input.GetKeyDown(Key::N));
    f.Frames(1);
    EXPECT_FALSE(f.input.GetKey(Key::N));
}

TEST(Input, TheMouseIsFingerZeroAndWebFingersNeverCollideWithIt) {
    WorldFixture f;
    f.world.screen() = {720, 1280};
    Input& input = Input::Of(f.world);
    auto& events = input.EmplaceSource<PointerEvents>();
    auto mouse = [](InputEvent::Type type, glm::vec2 p, MouseButton b = MouseButton::Left) {
        InputEvent e;
        e.type = type;
        e.position = p;
        e.button = b;
        return e;
    };
    events.Feed(mouse(InputEvent::Type::MouseMove, {5, 5}));  // hovering: no finger
    events.Feed(mouse(InputEvent::Type::MouseDown, {5, 5}, MouseButton::Right));
    f.Frames(1);
    EXPECT_EQ(input.touchCount(), 0);

    auto finger = [](InputEvent::Type type, int id, glm::vec2 p = {}) {
        InputEvent e;
        e.type = type;
        e.finger = id;
        e.position = p;
        return e;
    };
    events.Feed(mouse(InputEvent::Type::MouseDown, {100, 200}));
    events.Feed(finger(InputEvent::Type::TouchDown, 0, PointerEvents::FromTopLeft({50, 100}, 2.0f, 1280.0f)));
    f.Frames(1);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].id, PointerEvents::kMouseFinger);
    EXPECT_EQ(input.touches()[1].id, 1);
    EXPECT_EQ(input.touches()[1].position, glm::vec2(100, 1080));  // CSS (50, 100) at ratio 2, from the top

    events.Feed(mouse(InputEvent::Type::MouseMove, {110, 200}));
    InputEvent repeat;
    repeat.type = InputEvent::Type::KeyDown;
    repeat.key = Key::W;
    repeat.repeat = true;  // auto-repeat of a key that is not down here: no press
    events.Feed(repeat);
    events.Feed(finger(InputEvent::Type::TouchCancel, 0));  // the system took the finger away
    f.Frames(1);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.GetKeyDown(Key::W));

    events.Feed(mouse(InputEvent::Type::MouseUp, {120, 200}));
    f.Frames(1);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(0)->position, glm::vec2(120, 200));
}

TEST(Input, ANewSourceCancelsTheFingersOfTheOldOne) {
    InputFixture f;
    f.script.Press(0, {10, 10});
    f.script.KeyDown(Key::A);
    f.Frame();
    f.input.EmplaceSource<ScriptedTouches>();
    EXPECT_EQ(f.Frame(), "0:Canceled@10,10");
    EXPECT_FALSE(f.input.GetKey(Key::A));
    EXPECT_EQ(f.Frame(), "");
}

TEST(Input, ALostFocusLetsGoOfEveryFingerAndKeyAndForgetsWhatThePlatformSaysOfThemLater) {
    InputFixture f;
    f.script.Press(0, {10, 10});
    f.script.KeyDown(Key::W);
    f.Frame();
    f.script.Press(1, {20, 20});  // still in its first frame when the focus goes
    f.script.LoseFocus();
    EXPECT_EQ(f.Frame(), "0:Canceled@10,10 1:Began@20,20");
    EXPECT_FALSE(f.input.GetKey(Key::W));
    EXPECT_EQ(f.Frame(), "1:Canceled@20,20");
    ScopedLogCapture log;
    f.script.Move(0, {30, 30});
    f.script.Release(0);
    f.script.Cancel(1);
    EXPECT_EQ(f.Frame(), "");
    EXPECT_EQ(log.Count("Input: "), 0u) << "the lost fingers' late events are expected, not faults";
    f.script.Press(0, {40, 40});  // a new finger with the old id
    EXPECT_EQ(f.Frame(), "0:Began@40,40");
    f.script.Release(0);
    EXPECT_EQ(f.Frame(), "0:Ended@40,40");
}

TEST(Input, AWindowThatLosesFocusMidDragEndsTheMouseFingerAndIgnoresItsLateRelease) {
    WorldFixture f;
    Input& input = Input::Of(f.world);
    auto& events = input.EmplaceSource<PointerEvents>();
    auto feed = [&](InputEvent::Type type, glm::vec2 p = {}) {
        InputEvent e;
        e.type = type;
        e.position = p;
        events.Feed(e);
    };
    feed(InputEvent::Type::MouseDown, {100, 200});
    f.Frames(1);
    feed(InputEvent::Type::FocusLost);
    feed(InputEvent::Type::MouseUp, {100, 200});  // the window system's release comes after
    f.Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_FALSE(events.mouseHeld());
    ScopedLogCapture log;
    feed(InputEvent::Type::MouseMove, {150, 200});  // hovering again
    f.Frames(2);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(log.Count("Input: "), 0u);
}

}  // namespace
}  // namespace isle::test
