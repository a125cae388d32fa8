/*
 * Feeds fingers and keys into the platform's input and checks what the two on-screen sticks report
 * and how the figure answers. TouchRound starts a round on a chosen screen and records the
 * reports; a test then presses, moves or lifts a finger and runs a frame, since the sticks report
 * once per frame. In the recorded lists a gesture starts with BEGAN, gives one EXECUTING for each
 * further frame it is held and finishes with ENDED. Full deflection is 200 pixels on the default
 * 1248 x 2688 screen and scales with the screen's height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../flow/GameFixture.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/Player.h"
#include "characters/UI_Touch.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "WindowFingers.h"
#include "platform/ui/RectTransform.h"
#include "ui/MenuLose.h"
#include "ui/MenuWin.h"

namespace isle::test {

// The real game over the shipped islands, in a round, with fingers fed in
// through the platform's input path; both sticks' reports are recorded.
struct TouchRound : GameFixture {
    WindowFingers fingers;
    // One report as a listener gets it; the vector is in units of full deflection, not pixels.
    struct Report {
        glm::vec2 v;
        e_Action action;
    };
    // Holds only onMove reports, whereas order also takes in OnBegan and OnEnded, so the two lists
    // differ in length for the same gesture.
    std::vector<Report> left;
    std::vector<std::string> order;       // the left stick's
    std::vector<std::string> rightOrder;  // the right stick's

    explicit TouchRound(glm::ivec2 screen = {1248, 2688})
        : GameFixture(0, "assets"), fingers{Input::Of(world).EmplaceSource<PointerEvents>(), {}} {
        // The screen size is set before the first frame, so that the menu and sticks are laid out
        // for it from the start.
        world.screen() = {screen.x, screen.y};
        Frames(2);
        PressPlay();
        Frames(40);
        // Listening starts only after the round has settled, so the lists hold nothing but what a
        // test's own input causes.
        Listen();
    }
    void Listen() {
        // Passed by value into the handlers below, because they outlive this function.
        auto name = [](e_Action a) { return a == e_Action::BEGAN ? "BEGAN" : a == e_Action::ENDED ? "ENDED" : "EXECUTING"; };
        stick().onMove().Add([this, name](glm::vec2 v, e_Action a) {
            left.push_back({v, a});
            order.push_back(name(a));
        });
        stick().OnBegan.Add([this] { order.push_back("OnBegan"); });
        stick().OnEnded.Add([this] { order.push_back("OnEnded"); });
        // The right stick's vectors are dropped and its OnBegan is not recorded, so the expected
        // lists for it go straight from BEGAN to EXECUTING.
        aim().onMove().Add([this, name](glm::vec2, e_Action a) { rightOrder.push_back(name(a)); });
        aim().OnEnded.Add([this] { rightOrder.push_back("OnEnded"); });
    }
    CustomJoystick& stick() { return *game().menuGame->joystickL; }
    CustomJoystick& aim() { return *game().menuGame->joystickR; }
    // Takes fractions of the screen, so that a start point lies at the same relative place on
    // every size.
    glm::vec2 Screen(float fx, float fy) {
        return {fx * float(world.screen().width), fy * float(world.screen().height)};
    }
    Character& figure() { return *QVBehaviour::PLAYER->_Character(); }
    // Where a stick's knob is drawn, in screen pixels.
    static glm::vec2 KnobAt(CustomJoystick& s) {
        // The centre of the drawn rectangle is used, so the answer does not depend on where the
        // knob's pivot is.
        UiRect r = s.iPoint->ScreenRect();
        return r.min + r.size * 0.5f;
    }
    static size_t Count(const std::vector<std::string>& reports, const char* what) {
        return size_t(std::count(reports.begin(), reports.end(), std::string(what)));
    }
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
    // One frame each for the press, the move, the hold and the lift. The hold without movement
    // still gives an EXECUTING, and the second frame after the lift must add nothing.
    EXPECT_EQ(f.order, (std::vector<std::string>{"BEGAN", "OnBegan", "EXECUTING", "EXECUTING", "ENDED", "OnEnded"}));
    ASSERT_EQ(f.left.size(), 4u);
    // The gesture begins where the finger lands, so the first vector is zero wherever on the touch
    // area that is.
    EXPECT_EQ(f.left[0].v, glm::vec2(0));
    EXPECT_NEAR(f.left[1].v.x, 0.5f, 1e-4);
    EXPECT_NEAR(f.left[3].v.x, 0.5f, 1e-4) << "the end carries the last vector";
}

TEST(Joystick, TheVectorIsTheSameOnEveryScreenAndADraggingStartNeverPassesOne) {
    for (glm::ivec2 screen : {glm::ivec2(1248, 2688), glm::ivec2(624, 1344), glm::ivec2(1080, 2340)}) {
        TouchRound f(screen);
        // The factor is 1, 0.5 and about 0.87 for the three screens, so the same pull is 100, 50
        // and about 87 pixels and must give 0.5 each time.
        float s = float(screen.y) / 2688.0f;
        glm::vec2 start = f.Screen(0.25f, 0.3f);
        f.fingers.Press(1, start);
        f.Frames(1);
        f.fingers.Move(1, start + glm::vec2(0, 100 * s));
        f.Frames(1);
        EXPECT_NEAR(f.left.back().v.y, 0.5f, 1e-3) << screen.y;
        // The finger is 600 from the start and a ring is 200, so the start point is pulled after
        // it to 400, leaving a vector of length 1.
        f.fingers.Move(1, start + glm::vec2(0, 600 * s));  // three rings away
        f.Frames(1);
        EXPECT_NEAR(glm::length(f.left.back().v), 1.0f, 1e-3) << "the start point is dragged along";

        f.stick().isStatic = true;
        // The start point still lies at 400 from the step before and no longer moves, so 800 - 400
        // = 400, two rings, gives 2.
        f.fingers.Move(1, start + glm::vec2(0, 800 * s));
        f.Frames(1);
        EXPECT_NEAR(glm::length(f.left.back().v), 2.0f, 1e-3) << "a static start stays: the vector grows";
    }
}

TEST(Joystick, OnlyTouchesStrictlyInsideTheBandAndOnThePressedAreaCount) {
    TouchRound f;
    Touch t;
    // Half of 1248 is 624, a value a float holds exactly, so this really tests the edge itself and
    // not a point beside it.
    f.fingers.Press(1, {0.5f * 1248, 1000});  // exactly on the band's edge
    f.Frames(1);
    EXPECT_FALSE(f.stick().IsInScreenWidth(t));
    f.fingers.Release(1);
    f.Frames(1);
    EXPECT_TRUE(f.left.empty());

    // Switching off the touch area leaves the band test as the only thing this finger can pass,
    // which shows that both conditions are needed.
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
    // Sixty frames are one second, so about 4 units are expected; the limit of 2.5 leaves room for
    // getting under way.
    f.Frames(60);
    glm::vec3 walked = figure.transform().position() - before;
    EXPECT_GT(walked.z, 2.5f) << "about a second at 4 units per second";
    EXPECT_LT(std::abs(walked.x), 0.3f);
    EXPECT_GT(figure.transform().forward().z, 0.9f);
    size_t steps = 0;
    // rfind with position 0 matches only at the start of the name, so numbered or suffixed
    // variants of the clip count too. The volume keeps out plays of the same clips at another
    // loudness.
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
    // No finger is down here, so the walking comes from the key alone and must stop when it goes
    // up.
    f.fingers.KeyDown(Key::D);
    f.Frames(30);
    EXPECT_NEAR(figure.rb->velocity().x, figure.speed, 0.1) << "D walks toward +x";
    f.fingers.KeyUp(Key::D);
    f.Frames(3);
    EXPECT_NEAR(figure.rb->velocity().x, 0, 1e-3);
}

// Several fingers at once, as a thumb really moves: each gesture belongs to
// the finger that began it until that finger lifts or is taken away.
TEST(Joystick, EachGestureFollowsItsOwnFingerWhateverTheOthersDo) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets its
        // round as an argument.
        void (*play)(TouchRound&);
        std::vector<std::string> left, right;  // the reports of each stick
    };
    const std::vector<Case> cases = {
        {"a thumb on the walk stick drifts into the right half and back, then lifts",
         [](TouchRound& f) {
             // The halves meet at x = 624, so 300 belongs to the walk stick and 900 to the aim
             // stick. The right list must stay empty although the thumb crosses over, since a
             // gesture is given to a stick when it begins.
             f.fingers.Press(1, {300, 800});
             f.Frames(1);
             f.fingers.Move(1, {900, 800});
             f.Frames(1);
             // The thumb is 600 pixels from its start, which is beyond the ring, so the length is
             // held at 1.
             EXPECT_NEAR(f.left.back().v.x, 1.0f, 1e-4) << "in the other half it still walks, at full deflection";
             f.fingers.Move(1, {1000, 900});
             f.Frames(1);
             f.fingers.Move(1, {300, 850});
             f.Frames(1);
             f.fingers.Release(1);
             f.Frames(3);
             glm::vec3 v = f.figure().rb->velocity();
             EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), 0, 1e-3) << "the figure stops once the thumb is up";
         },
         {"BEGAN", "OnBegan", "EXECUTING", "EXECUTING", "EXECUTING", "ENDED", "OnEnded"},
         {}},
        {"a thumb on the aim stick drifts into the left half and back, then lifts",
         [](TouchRound& f) {
             // The mirrored case: the left list must stay empty while this thumb is at x = 200.
             f.fingers.Press(4, {900, 800});
             f.Frames(1);
             f.fingers.Move(4, {200, 800});
             f.Frames(1);
             f.fingers.Move(4, {900, 700});
             f.Frames(1);
             f.fingers.Release(4);
             f.Frames(2);
         },
         {},
         {"BEGAN", "EXECUTING", "EXECUTING", "ENDED", "OnEnded"}},
        {"a second finger taps the walk stick's half while the first one holds",
         [](TouchRound& f) {
             f.fingers.Press(1, {300, 800});
             f.Frames(1);
             // The second finger lands on an area that is already in use. Its press and its lift
             // each take a frame in which the first finger is held, which together with the later
             // move makes the three EXECUTING reports.
             f.fingers.Press(2, {400, 1200});
             f.Frames(1);
             f.fingers.Release(2);
             f.Frames(1);
             f.fingers.Move(1, {300, 1000});
             f.Frames(1);
             // From y 800 to 1000 is 200 pixels, exactly full deflection measured from the first
             // finger's start; a start taken over from the second finger would give something
             // else.
             EXPECT_NEAR(f.left.back().v.y, 1.0f, 1e-4) << "the first finger still walks";
             f.fingers.Release(1);
             f.Frames(2);
         },
         {"BEGAN", "OnBegan", "EXECUTING", "EXECUTING", "EXECUTING", "ENDED", "OnEnded"},
         {}},
        {"one thumb on each stick; the walk thumb lifts first, then the aim thumb is canceled",
         [](TouchRound& f) {
             f.fingers.Press(1, {300, 800});
             f.fingers.Press(2, {900, 800});
             f.Frames(1);
             f.fingers.Move(1, {320, 820});
             f.fingers.Move(2, {920, 820});
             f.Frames(1);
             f.fingers.Release(1);
             // In this frame the left stick reports ENDED and the right one a second EXECUTING,
             // which is why the right list is one longer.
             f.Frames(1);
             EXPECT_TRUE(f.aim().isTouching());
             // A cancel must close the gesture with the same ENDED and OnEnded as a lift.
             f.fingers.Cancel(2);
             f.Frames(2);
         },
         {"BEGAN", "OnBegan", "EXECUTING", "ENDED", "OnEnded"},
         {"BEGAN", "EXECUTING", "EXECUTING", "ENDED", "OnEnded"}},
        {"a thumb pulled far off the screen and back keeps its gesture",
         [](TouchRound& f) {
             f.fingers.Press(1, {300, 800});
             f.Frames(1);
             // At ten million pixels neighbouring floats are 1 px apart, and one pixel in a ring
             // of 200 is an error of 0.005, hence the wider tolerance below.
             f.fingers.Move(1, {-1e7f, 1e7f});
             f.Frames(1);
             EXPECT_NEAR(glm::length(f.left.back().v), 1.0f, 1e-2);  // float steps of 1 px out there
             f.fingers.Move(1, {300, 800});
             f.Frames(1);
             f.fingers.Release(1);
             f.Frames(2);
         },
         {"BEGAN", "OnBegan", "EXECUTING", "EXECUTING", "ENDED", "OnEnded"},
         {}},
        {"the window loses the focus while both sticks are held",
         [](TouchRound& f) {
             f.fingers.Press(1, {300, 800});
             f.fingers.Press(2, {900, 800});
             // The first frame gives BEGAN and the second EXECUTING, so both gestures are well
             // under way when the focus goes.
             f.Frames(2);
             ScopedLogCapture log;
             f.fingers.LoseFocus();
             // Both sticks must report their end in this frame, without any finger having been
             // lifted.
             f.Frames(1);
             EXPECT_FALSE(f.stick().isTouching());
             EXPECT_FALSE(f.aim().isTouching());
             // What the platform still says of those fingers is no gesture, and no complaint.
             f.fingers.Move(1, {350, 800});
             f.fingers.Release(1);
             f.fingers.Release(2);
             f.Frames(2);
             EXPECT_EQ(log.Count("Input: "), 0u);
         },
         {"BEGAN", "OnBegan", "EXECUTING", "ENDED", "OnEnded"},
         {"BEGAN", "EXECUTING", "ENDED", "OnEnded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a round of its own, so no finger, report or figure position carries over
        // from the one before.
        TouchRound f;
        c.play(f);
        EXPECT_EQ(f.order, c.left);
        EXPECT_EQ(f.rightOrder, c.right);
        EXPECT_FALSE(f.stick().isTouching());
        EXPECT_FALSE(f.aim().isTouching());
        // The touch areas are asked as well as the sticks, since a stick at rest does not show
        // that its area has let go of the finger.
        EXPECT_FALSE(f.stick().uiTouch->IsTouching());
        EXPECT_FALSE(f.aim().uiTouch->IsTouching());
    }
}

TEST(Joystick, TheKnobShowsTheDeflectionAndRestsOnTheBaseOnceTheGestureEnds) {
    TouchRound f;
    CustomJoystick& s = f.stick();
    const glm::vec2 base = s.basePosition();
    EXPECT_LT(glm::distance(TouchRound::KnobAt(s), base), 0.5f) << "at rest";
    int bases = 0;  // the base images drawn at rest, one under each knob
    for (Transform* child : f.game().menuGame->gameObject().transform().children()) {
        GameObject& o = child->gameObject();
        // Inactive bases are skipped, so the count covers only what is really drawn.
        if (o.name() != "Base" || !o.activeInHierarchy()) continue;
        UiRect r = o.GetComponent<RectTransform>()->ScreenRect();
        glm::vec2 centre = r.min + r.size * 0.5f;
        // Adds 1 when the image is centred, to within half a pixel, on either stick's base; an
        // image elsewhere adds nothing.
        bases += glm::distance(centre, base) < 0.5f || glm::distance(centre, f.aim().basePosition()) < 0.5f;
    }
    EXPECT_EQ(bases, 2);
    f.fingers.Press(1, {300, 1500});  // far from the base: the knob stays centred
    f.Frames(1);
    EXPECT_LT(glm::distance(TouchRound::KnobAt(s), base), 0.5f);
    EXPECT_TRUE(s.iBg->gameObject().activeSelf());
    f.fingers.Move(1, {300, 1600});
    f.Frames(1);
    // The knob moves from its base by the finger's own 100 pixels and not to the finger, which is
    // far above it at y 1600.
    EXPECT_LT(glm::distance(TouchRound::KnobAt(s), base + glm::vec2(0, 100)), 0.5f);
    f.fingers.Release(1);
    f.Frames(2);
    EXPECT_NEAR(f.left.back().v.y, 0.5f, 1e-4) << "the end still reports the last vector";
    EXPECT_LT(glm::distance(TouchRound::KnobAt(s), base), 0.5f);
    EXPECT_FALSE(s.iBg->gameObject().activeSelf());

    // A round left with the thumb down: the next round starts at rest, and
    // the old thumb's lift reports nothing there.
    f.fingers.Press(1, {300, 1500});
    f.Frames(1);
    f.fingers.Move(1, {400, 1600});
    f.Frames(1);
    // The round is left while finger 1 is still down, and the lift comes only after the frames at
    // home.
    f.Press(f.game().menuGame->bBack.get());
    f.Frames(5);
    f.fingers.Release(1);
    f.Frames(5);
    // Drops the reports of the earlier gestures, so anything found later must have come from the
    // new round.
    f.order.clear();
    f.PressPlay();
    f.Frames(10);
    EXPECT_TRUE(f.order.empty());
    EXPECT_FALSE(s.isTouching());
    EXPECT_LT(glm::distance(TouchRound::KnobAt(s), base), 0.5f);
}

}  // namespace isle::test
