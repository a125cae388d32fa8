/*
 * Tests delayed calls, multi-step routines and event listeners against a small world whose frames
 * and seconds the test advances by hand. Work is scheduled on a probe component, time is moved on,
 * and a counter or an ordered list then shows what ran. The event tests build their own world or
 * none, and tie listeners to components to see what destruction does to them.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/core/Event.h"

namespace isle::test {

class Routines : public ::testing::Test, public WorldFixture {
protected:
    // Members initialise in declaration order after the base classes, so world exists before
    // owner, and owner before the probe attached to it.
    GameObject& owner = world.CreateObject("owner");
    Probe& probe = AddProbe(owner, "p");
    int fired = 0;
};

TEST_F(Routines, InvokeNeverRunsInsideTheCallEvenWithZeroDelay) {
    probe.Invoke([&] { ++fired; }, 0);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    // Five more frames show that the call is one-shot.
    Frames(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    int game = 0, real = 0;
    probe.Invoke([&] { ++game; }, 0.5f);
    probe.Invoke([&] { ++real; }, 0.5f, /*realTime=*/true);
    // Set before any frame runs, so the game-time wait still has its full 0.5 s left after the
    // pause, and the later 0.6 s covers it.
    world.time().timeScale = 0;
    Seconds(2);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    world.time().timeScale = 1;
    Seconds(0.6f);
    EXPECT_EQ(game, 1);
}

TEST_F(Routines, DeactivationDropsRoutinesForGood) {
    probe.Invoke([&] { ++fired; }, 0.1f);
    probe.InvokeRepeating([&] { ++fired; }, 0.1f, 0.1f);
    owner.SetActive(false);
    // Reactivating at once, with no frame between, shows that the pending calls are dropped and
    // not merely paused.
    owner.SetActive(true);
    Seconds(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(Routines, DestructionDropsRoutines) {
    GameObject& other = world.CreateObject("other");
    Probe& q = AddProbe(other, "q");
    q.Invoke([&] { ++fired; }, 0.1f);
    world.Destroy(&other);
    Seconds(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(Routines, StepsWaitForFramesSecondsAndTheEndOfTheFrame) {
    std::vector<std::string> order;
    // The step counter lives in the closure, hence mutable; each call returns the wait that
    // precedes the next one.
    probe.StartRoutine([&, step = 0]() mutable {
        switch (step++) {
            case 0: order.push_back("first"); return Wait::NextFrame();
            case 1: order.push_back("next"); return Wait::EndOfFrame();
            case 2: order.push_back("end"); return Wait::Seconds(0.1);
            default: order.push_back("later"); return Wait::Done();
        }
    });
    EXPECT_EQ(order, (std::vector<std::string>{"first"})) << "the first step runs at once";
    Frames(1);
    // One frame yields two entries, because the end-of-frame wait begun by "next" finishes within
    // that same frame.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "next", "end"}));
    Seconds(0.2f);
    EXPECT_EQ(order.back(), "later");
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(Routines, RepeatingInvocationKeepsItsRate) {
    probe.InvokeRepeating([&] { ++fired; }, 0.0f, 0.25f);
    Seconds(1.01f);
    EXPECT_EQ(fired, 5);  // at 0, 0.25, 0.5, 0.75 and 1.0
}

TEST(Events, AListenerBoundToADestroyedComponentGoesSilent) {
    WorldFixture f;
    GameObject& o = f.world.CreateObject("o");
    Probe& p = f.AddProbe(o, "p");
    Event<int> event;
    int bound = 0, free = 0;
    event.Add(&p, [&](int v) { bound += v; });
    event.Add([&](int v) { free += v; });
    event.Invoke(1);
    f.world.Destroy(&o);
    f.Frames(1);
    event.Invoke(2);
    // Only the first raise reached the bound listener, while the free one added 1 + 2.
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(free, 3);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Events, AnEventNeverRaisedHoldsNoMoreThanTwiceItsLiveListeners) {
    // Every round a new figure listens and is destroyed, and no one raises
    // the event in between.
    WorldFixture f;
    Event<int> event;
    int heard = 0;
    event.Add([&](int v) { heard += v; });
    for (int round = 0; round < 200; ++round) {
        GameObject& o = f.world.CreateObject("figure");
        Probe& p = f.AddProbe(o, "p");
        // The weight of 100 would make even one call to a destroyed figure's listener show in the
        // final sum.
        event.Add(&p, [&](int v) { heard += 100 * v; });
        f.world.Destroy(&o);
        f.Frames(1);
    }
    EXPECT_EQ(event.Count(), 1u);
    EXPECT_LE(event.Held(), 8u);
    event.Invoke(1);
    EXPECT_EQ(heard, 1);
}

TEST(Events, ListenersMayRemoveThemselvesWhileRaised) {
    Event<> event;
    int calls = 0;
    ListenerId id = 0;
    // The lambda reads id by reference when raised, after this assignment.
    id = event.Add([&] {
        ++calls;
        event.Remove(id);
    });
    event.Add([&] { ++calls; });
    event.Invoke();
    event.Invoke();
    // Two calls in the first raise, since the removal must not skip the second listener, then one
    // in the next.
    EXPECT_EQ(calls, 3);
}

}  // namespace isle::test
