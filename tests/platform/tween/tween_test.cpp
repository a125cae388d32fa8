/*
 * Drives the tween system one fixed frame at a time and compares positions, rotations and callback
 * counts with values worked out by hand. A test creates nodes, starts tweens through Tweens, then
 * calls Frames and looks at the result; nothing moves between those calls. With 0.02 s per frame,
 * 50 frames make one second, and the frame counts in the tests rest on that. Besides the motion
 * itself, the tests cover how tweens end: by finishing, by being killed, or by losing their target
 * or owner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/WorldFixture.h"
#include "platform/core/Log.h"
#include "platform/tween/Punch.h"
#include "platform/tween/Tweens.h"

namespace isle::test {
namespace {

// For values that went through rotation or interpolation. Where a tween has to land exactly on its
// goal, the tests use EXPECT_EQ instead.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence abs. Rounding can push the dot product of two unit
    // quaternions just above 1, where acos gives NaN, hence min. A dot of 0.7071 gives acos of 45
    // degrees, doubled to 90.
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2 * std::acos(d));
}

// 50 frames a second, like the physics step: 0.02f is not exact in binary,
// so a 1 s tween must still land on frame 50.
struct TweenFixture : WorldFixture {
    // Initialised after the WorldFixture base, so world already exists here.
    TweenSystem& tweens = TweenSystem::Of(world);
    TweenFixture() {
        frameStep = 0.02f;
        // Spent here so that the first frame a test counts already advances its tweens by a full
        // step.
        Frames(1);  // the first frame has no game time
    }
    GameObject& Node(const char* name, glm::vec3 position = glm::vec3(0)) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        return o;
    }
};

TEST(Tweens, AMoveLandsExactlyOnItsTargetAtItsDurationAndTheEaseShapesTheWay) {
    TweenFixture f;
    GameObject& linear = f.Node("linear");
    GameObject& eased = f.Node("eased");
    GameObject& parent = f.Node("parent", {3, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale(glm::vec3(2));
    GameObject& child = f.world.CreateObject("child", &parent);

    int completions = 0;
    Tweens::Move(linear.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // Halfway through, OutQuad has covered 1 - (1 - 0.5)^2 = 0.75 of the way, so x is 7.5 where
    // the linear tween has 5.
    Tweens::Move(eased.transform(), {10, 0, 0}, 1);  // the default ease, OutQuad
    Tweens::Move(child.transform(), {0, 4, -2}, 1);  // a world goal under a turned, scaled parent

    f.Frames(25);
    EXPECT_NEAR(linear.transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(eased.transform().position().x, 7.5f, 1e-3f);
    // 49 frames, or 0.98 s: the linear tween stands near 9.8 and must not have completed early
    // through rounding.
    f.Frames(24);
    EXPECT_LT(linear.transform().position().x, 10.0f);
    EXPECT_EQ(completions, 0);
    f.Frames(1);
    // Exact equality: the last step has to set the goal itself, not an interpolation that comes
    // close to it.
    EXPECT_EQ(linear.transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(eased.transform().position(), glm::vec3(10, 0, 0));
    ExpectNear(child.transform().position(), {0, 4, -2});
    EXPECT_EQ(completions, 1);
    // Running on shows that completion fires once and that finished tweens leave the system.
    f.Frames(20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(f.tweens.LiveCount(), 0u);
}

TEST(Tweens, LoopsRestartBounceOrRunUntilKilled) {
    TweenFixture f;
    GameObject& yoyo = f.Node("yoyo");
    GameObject& restart = f.Node("restart");
    GameObject& endless = f.Node("endless");
    int completions = 0;
    auto count = [&] { ++completions; };
    // Two yoyo loops go out and back and so end at the start; two restarting loops both run
    // outwards and end on the goal.
    Tweens::Move(yoyo.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete(count);
    Tweens::Move(restart.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(2).OnComplete(count);
    Tween spin = Tweens::Move(endless.transform(), {10, 0, 0}, 1)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Yoyo)
                     .OnComplete(count);

    // Both read 5 here, one on the way back and the other on its second way out. The next check,
    // 0.74 into the loop, tells them apart: 10 - 7.4 = 2.6 against 7.4.
    f.Frames(75);  // 1.5 s: the second loop half run
    EXPECT_NEAR(yoyo.transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(restart.transform().position().x, 5.0f, 1e-3f);
    f.Frames(12);  // 1.74 s: the yoyo heads back, the restart heads out again
    EXPECT_NEAR(yoyo.transform().position().x, 2.6f, 1e-3f);
    EXPECT_NEAR(restart.transform().position().x, 7.4f, 1e-3f);
    f.Frames(13);  // 2 s
    EXPECT_EQ(yoyo.transform().position(), glm::vec3(0));
    EXPECT_EQ(restart.transform().position(), glm::vec3(10, 0, 0));
    // One completion for each finite tween, not one per loop.
    EXPECT_EQ(completions, 2);

    // After 11 whole loops the twelfth is half done, which is x = 5 in either direction. The
    // tolerance is wider than before, as this comes after 575 frames.
    f.Frames(50 * 9 + 25);  // 11.5 s: the endless one is still bouncing
    EXPECT_TRUE(spin.IsActive());
    EXPECT_NEAR(endless.transform().position().x, 5.0f, 1e-2f);
    // A plain Kill leaves the node where it is and does not count as a completion.
    spin.Kill();
    f.Frames(10);
    EXPECT_NEAR(endless.transform().position().x, 5.0f, 1e-2f);
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(completions, 2);
}

TEST(Tweens, ADestroyedTargetOrOwnerStopsItsTweensSilently) {
    TweenFixture f;
    GameObject& doomed = f.Node("doomed");
    int callbacks = 0;
    Tween move = Tweens::Move(doomed.transform(), {10, 0, 0}, 1).OnComplete([&] { ++callbacks; });
    // A second tween on the same target; the final LiveCount of zero shows that it went as well.
    Tweens::PunchRotation(doomed.transform(), {0, 0, 30}, 1);

    // A getter/setter tween bound to a component that owns the value.
    GameObject& holder = f.Node("holder");
    Probe& owner = f.AddProbe(holder, "owner");
    // Both lambdas hold the shared pointer by value, so the float can still be read after the
    // owner is destroyed.
    auto value = std::make_shared<float>(0.0f);
    Tween fade = Tweens::To<float>(
                     f.world, [value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f, 1)
                     .SetOwner(owner)
                     .OnComplete([&] { ++callbacks; });

    f.Frames(10);
    f.world.Destroy(&doomed);
    f.world.Destroy(&owner);
    f.Frames(1);  // destruction takes effect at the end of this frame
    // Read after the frame in which destruction takes effect, because the tweens may still advance
    // during it.
    float frozen = *value;
    f.Frames(60);
    // Shows that the fade had really been running; otherwise the equality below would hold for a
    // tween that never started.
    EXPECT_GT(frozen, 0.0f);
    EXPECT_EQ(*value, frozen);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    move.Kill(true);  // on a handle whose tween is gone: nothing happens
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(f.tweens.LiveCount(), 0u);
}

TEST(Tweens, TimeScaleZeroHoldsGameTimeTweensButNotRealTimeOnes) {
    TweenFixture f;
    GameObject& game = f.Node("game");
    GameObject& real = f.Node("real");
    Tweens::Move(game.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, which the time scale does not touch.
    Tweens::Move(real.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
    f.world.time().timeScale = 0;
    f.Frames(25);
    EXPECT_EQ(game.transform().position().x, 0.0f);
    EXPECT_NEAR(real.transform().position().x, 5.0f, 1e-3f);
    f.world.time().timeScale = 2;
    // The game tween gets 25 x 0.04 s, its full second, in one go; the real one adds 0.5 s to the
    // 0.5 s it ran during the pause. Both arrive on the same frame.
    f.Frames(25);  // 0.5 real seconds at double speed
    EXPECT_EQ(game.transform().position().x, 10.0f);
    EXPECT_EQ(real.transform().position().x, 10.0f);
}

TEST(Tweens, ADelayedTweenStartsFromWhereTheNodeIsWhenTheDelayEnds) {
    TweenFixture f;
    GameObject& o = f.Node("o");
    Tweens::Move(o.transform(), {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    // 0.4 s, still inside the delay, so the node has not been touched.
    f.Frames(20);
    EXPECT_EQ(o.transform().position().x, 0.0f);
    o.transform().SetPosition({6, 0, 0});  // something else moves it meanwhile
    // Five frames use up the delay and 13 run the move: 0.26 / 0.5 = 0.52 of the way from 6 to 10,
    // which is 8.08. A start recorded at creation would give 5.2 instead.
    f.Frames(5 + 13);                      // 0.26 s into the move
    EXPECT_NEAR(o.transform().position().x, 6.0f + 4.0f * 0.52f, 1e-3f);
    f.Frames(12);
    EXPECT_EQ(o.transform().position().x, 10.0f);
}

TEST(Tweens, KillByTargetEndsOnlyThatTargetsTweensAndCanCompleteThem) {
    TweenFixture f;
    GameObject& a = f.Node("a");
    GameObject& b = f.Node("b");
    int aDone = 0, bDone = 0;
    Tweens::Move(a.transform(), {10, 0, 0}, 1).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++aDone; });
    Tweens::Scale(a.transform(), 3, 1).OnComplete([&] { ++aDone; });
    Tweens::Move(b.transform(), {10, 0, 0}, 1).OnComplete([&] { ++bDone; });
    f.Frames(10);
    EXPECT_TRUE(Tweens::IsTweening(a));

    // The result counts tweens, so the one with three loops counts once. Completing jumps to where
    // the tween would have ended and runs its callback.
    EXPECT_EQ(Tweens::Kill(a, /*complete=*/true), 2);
    // Three yoyo runs end on the far side.
    EXPECT_EQ(a.transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(a.transform().localScale(), glm::vec3(3));
    EXPECT_EQ(aDone, 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    // With nothing left to end, the call returns zero.
    EXPECT_EQ(Tweens::Kill(a), 0);

    // Without complete, b stops partway and its callback never runs.
    EXPECT_EQ(Tweens::Kill(b), 1);
    float stopped = b.transform().position().x;
    f.Frames(60);
    EXPECT_EQ(b.transform().position().x, stopped);
    EXPECT_EQ(bDone, 0);
}

// Starts a move from its first Update.
class Mover : public Component {
    ISLE_COMPONENT(Mover)
    bool started = false;
    void Update() override {
        // Update comes round every frame; without the flag each one would start another move.
        if (started) return;
        started = true;
        Tweens::Move(transform(), {0, 0, 1}, 0.1f).SetEase(Ease::Linear);
    }
};

TEST(Tweens, ATweenStartedInAFrameBeginsOnTheNextOne) {
    TweenFixture f;
    // From an Update: the frame's time passed before the tween existed.
    GameObject& m = f.Node("m");
    m.AddComponent<Mover>();
    // Mover's Update creates the tween during this frame, and the node must not have moved yet.
    // The five frames after it cover the 0.1 s.
    f.Frames(1);
    EXPECT_EQ(m.transform().position(), glm::vec3(0));
    f.Frames(5);
    EXPECT_EQ(m.transform().position(), glm::vec3(0, 0, 1));

    // From another tween's completion.
    GameObject& o = f.Node("o");
    // The callback adds a tween while the system is in the middle of finishing another, on the
    // same transform.
    Tweens::Move(o.transform(), {1, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::Move(o.transform(), {1, 1, 0}, 0.1f).SetEase(Ease::Linear);
    });
    f.Frames(5);
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 0, 0));
    // One frame is 0.02 / 0.1 = 0.2 of the second move. Had it also been advanced in the frame
    // that created it, y would be 0.4.
    f.Frames(1);
    ExpectNear(o.transform().position(), {1, 0.2f, 0});
    f.Frames(4);
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 1, 0));
}

TEST(Tweens, RotationsAndScalesReachTheirGoals) {
    TweenFixture f;
    GameObject& o = f.Node("o");
    GameObject& local = f.Node("local");
    GameObject& child = f.world.CreateObject("child", &local);
    local.transform().SetEulerAngles({0, 90, 0});
    Tweens::Rotate(o.transform(), {0, 90, 0}, 0.5f);
    Tweens::Scale(o.transform(), 2, 0.5f);
    // The goal is relative to the parent, which is itself turned by 90 degrees, so the child ends
    // up facing -z.
    Tweens::RotateLocal(child.transform(), {0, 90, 0}, 0.5f);
    f.Frames(25);
    ExpectNear(o.transform().forward(), {1, 0, 0});
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2));
    ExpectNear(child.transform().forward(), {0, 0, -1});  // 90 + 90 degrees of yaw
}

TEST(Tweens, APunchShakesAndReturnsToTheStartRotation) {
    TweenFixture f;
    GameObject& o = f.Node("o");
    glm::quat start = Transform::EulerToQuat({0, 30, 0});
    o.transform().SetRotation(start);
    Tweens::PunchRotation(o.transform(), {0, 0, 20}, 0.5f, 10, 1);
    // The widest swing is sampled once per frame, so a peak can fall between two samples; the
    // tolerance of one degree leaves room for that.
    float widest = 0;
    for (int i = 0; i < 25; ++i) {
        f.Frames(1);
        widest = std::max(widest, DegreesBetween(o.transform().rotation(), start));
    }
    EXPECT_NEAR(widest, 20.0f, 1.0f);
    EXPECT_LT(DegreesBetween(o.transform().rotation(), start), 1e-2f);

    // The shape: the first swing reaches the punch, the back swing is scaled
    // by the elasticity, and it settles at zero.
    PunchShape stiff{{10, 0, 0}, 4, 0.5f, 1};
    EXPECT_EQ(PunchOffset(stiff, 0.25f), glm::vec3(10, 0, 0));
    // The back swing goes to the other side: 7.5, three quarters of the punch, times the
    // elasticity of 0.5 gives -3.75.
    EXPECT_NEAR(PunchOffset(stiff, 0.5f).x, -0.5f * 7.5f, 1e-4f);
    EXPECT_EQ(PunchOffset(stiff, 1.0f), glm::vec3(0));
}

TEST(Tweens, ALookAtAboutTheVerticalAxisKeepsPitchAndRollAtZero) {
    TweenFixture f;
    GameObject& flat = f.Node("flat", {1, 0, 1});
    GameObject& full = f.Node("full", {1, 0, 1});
    glm::vec3 point{6, 7, 6};  // up and to the front right
    Tweens::LookAt(flat.transform(), point, 0.5f, LookAxes::VerticalOnly);
    Tweens::LookAt(full.transform(), point, 0.5f);
    // Checked on every frame, since a tween could tilt on the way and still end level.
    for (int i = 0; i < 25; ++i) {
        f.Frames(1);
        EXPECT_NEAR(flat.transform().forward().y, 0.0f, 1e-5f);
        EXPECT_NEAR(flat.transform().right().y, 0.0f, 1e-5f);
    }
    // From (1, 0, 1) to the point is (5, 7, 5). Dropping the height leaves (5, 0, 5), the diagonal
    // (1, 0, 1) once normalised, while the full look keeps the 7.
    ExpectNear(flat.transform().forward(), glm::normalize(glm::vec3(1, 0, 1)));
    ExpectNear(full.transform().forward(), glm::normalize(point - glm::vec3(1, 0, 1)));
    EXPECT_NEAR(full.transform().right().y, 0.0f, 1e-5f);  // no roll either way
}

}  // namespace
}  // namespace isle::test
