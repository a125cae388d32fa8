/*
 * Flies arrows at figures, crates and walls in small worlds and checks what each strike leaves
 * behind: pushes, credit, damage, sticking and removal. Most tests place an arrow directly and
 * switch its gravity off where a level path matters; the first shoots from a bow to include the
 * shooter's own force. An arrow can vanish during a frame, so tests that follow one across frames
 * hold it through a Ref and check that before using it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "CombatWorld.h"
#include "gathering/Box.h"

namespace isle::test {
namespace {

// Degrees from +z towards +x, the same sense as the yaw given to Figure and MakeArrow: a forward
// of (1, 0, 0) gives 90 and (0, 0, 1) gives 0.
float YawOf(const Transform& t) {
    glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(Arrows, KnockBackWhomTheyHitAlongTheirFlightScaledByTheShooter) {
    CombatWorld w;
    w.Floor(-6, 6, -6, 14);
    Character& shooter = w.Figure({0, 0, 0});
    Character& victim = w.Figure({0, 0, 6});
    shooter.knockForce = 2;  // copied into the bow when the figure starts
    w.Frames(10);
    BowController& bow = *shooter._BowController;
    bow.AddArrow(ArrowType::Wood, 1);
    bow.SetIsActive(true);
    bow.ThrowArrow();
    w.Frames(1);
    ASSERT_EQ(w.ArrowsLeft(), 1u);

    int knocks = 0;
    victim.OnKnockback.Add([&](float duration) {
        ++knocks;
        EXPECT_FLOAT_EQ(duration, 0.5f);
    });
    glm::vec3 facing{0};
    float force = 0;
    // The facing and force are read before each frame because the hit removes the arrow within
    // one. The last values kept are therefore those it had going into the frame that struck. Sixty
    // steps bound the wait if it misses.
    for (int i = 0; i < 60 && w.ArrowsLeft() > 0; ++i) {
        for (GameObject* root : w.world.RootObjects())
            if (Arrow* a = root->GetComponent<Arrow>()) {
                facing = a->transform().forward();
                force = a->force;
            }
        w.Frames(1);
    }
    EXPECT_EQ(w.ArrowsLeft(), 0u) << "a hit removes the arrow";
    EXPECT_EQ(knocks, 1);
    EXPECT_EQ(victim.LastHit.get(), &shooter);
    EXPECT_LT(facing.y, 0) << "a straight flier tips down as it falls";
    // The velocity was cancelled, then the push applied: facing x force x knock force.
    glm::vec3 expected = facing * force * 2.0f;
    glm::vec3 v = victim.rb->velocity();
    // Only the level parts are compared, since gravity also works on the height.
    EXPECT_NEAR(v.z, expected.z, 0.5f);
    EXPECT_NEAR(v.x, 0, 0.05f);
}

TEST(Arrows, PassThroughTheirShooterEvenWhenHomingOnIt) {
    CombatWorld w;
    w.Floor(-6, 6, -6, 20);
    Character& shooter = w.Figure({0, 0, 0});
    Character& other = w.Figure({0, 0, 9});
    w.Frames(10);
    int shooterKnocks = 0;
    shooter.OnKnockback.Add([&](float) { ++shooterKnocks; });
    // Behind the shooter, flying at it: the homing search finds the shooter first.
    Arrow& arrow = w.MakeArrow(ArrowType::Stone, {0, 1, -3}, 0, &shooter);
    // The rate is in degrees per second, so 5 turns the arrow by only 0.1 degree in a step of 0.02
    // s and its path stays almost straight.
    arrow.follow = 5;
    Ref<Arrow> ref(&arrow);
    w.Frames(1);
    ref->GetComponent<Rigidbody>()->SetUseGravity(false);
    w.Frames(2);
    // This has to hold for the test to mean anything: the arrow is steering at its own shooter
    // when it meets it.
    EXPECT_EQ(ref->target.get(), &shooter);
    // From z = -3 to beyond z = 2 the arrow has to cross the shooter at the origin. The loop also
    // ends if the arrow disappears, which the next check then reports.
    for (int i = 0; i < 40 && ref && ref->transform().position().z < 2; ++i) w.Frames(1);
    ASSERT_TRUE(ref) << "the arrow flew on through its shooter";
    EXPECT_TRUE(ref->flying());
    EXPECT_EQ(shooterKnocks, 0);
    EXPECT_FALSE(shooter.LastHit);
    w.Seconds(1);
    EXPECT_EQ(other.LastHit.get(), &shooter) << "and hit the next one, crediting the shooter";
}

TEST(Arrows, BreakBreakablesAndOnlyInvincibleOnesFlyOn) {
    for (bool invincible : {false, true}) {
        SCOPED_TRACE(invincible ? "invincible" : "plain");
        CombatWorld w;
        w.Floor(-4, 4, -4, 12);
        GameObject* crate = w.world.Instantiate(*w.world.resources().LoadTemplate("Breakables/Crate"),
                                                glm::vec3(0, 0, 4), glm::quat(1, 0, 0, 0), nullptr);
        Box& box = *crate->GetComponent<Box>();
        ASSERT_FLOAT_EQ(box._health, 3);
        w.Frames(2);
        Arrow& arrow = w.MakeArrow(ArrowType::Wood, {0, 0.6f, 0});
        arrow.invincible = invincible;
        Ref<Arrow> ref(&arrow);
        // 0.4 s comes to 20 steps, enough for the arrow to reach the crate at z = 4 and, if
        // nothing stops it, to pass z = 5.
        w.Seconds(0.4f);
        EXPECT_TRUE(box._isDead) << "10 damage breaks a box of 3 health";
        EXPECT_EQ(bool(ref), invincible);
        if (ref) {
            EXPECT_GT(ref->transform().position().z, 5) << "through the crate and on";
        }
    }
}

// A tutorial step keeps what it waits for for the player: another's arrow
// stops on it and leaves it whole, until the step is gone.
TEST(Arrows, StopOnABreakableKeptForThePlayerAndLeaveItWhole) {
    CombatWorld w;
    w.Floor(-4, 4, -4, 12);
    Character& shooter = w.Figure({0, 0, -3});
    GameObject* crate = w.world.Instantiate(*w.world.resources().LoadTemplate("Breakables/Crate"),
                                            glm::vec3(0, 0, 4), glm::quat(1, 0, 0, 0), nullptr);
    Box& box = *crate->GetComponent<Box>();
    GameObject& keeper = w.world.CreateObject("Step");
    box.KeepForPlayer(keeper);
    w.Frames(2);
    Ref<Arrow> first(&w.MakeArrow(ArrowType::Wood, {0, 0.6f, 0}, 0, &shooter));
    w.Seconds(0.4f);
    EXPECT_FALSE(first) << "spent on the crate";
    EXPECT_FLOAT_EQ(box._health, 3);
    // The same crate is used again, so the only thing that changes between the two shots is the
    // keeper. The frame after this lets its removal take effect before the second arrow is made.
    w.world.Destroy(&keeper);
    w.Frames(1);
    w.MakeArrow(ArrowType::Wood, {0, 0.6f, 0}, 0, &shooter);
    w.Seconds(0.4f);
    EXPECT_TRUE(box._isDead) << "the step over, arrows break it again";
}

TEST(Arrows, StickWhereTheyStrikeAndFadeOrEndAtTheirLifetime) {
    struct Case {
        const char* name;
        // The wall is one unit thick, so its near face lies half a unit before wallZ. Early: 2.5
        // units at speed 20, about 0.13 s of flight. Late: 5 units at speed 1, about 5 s.
        float wallZ, speed;
    };
    // Stuck early: 5 s still, then half a second shrinking. Stuck late: the
    // 6 s lifetime comes before the fade is over.
    for (Case c : {Case{"early", 3, 20}, Case{"late", 5.5f, 1}}) {
        SCOPED_TRACE(c.name);
        CombatWorld w;
        w.Floor(-4, 4, -4, 8);
        w.Wall(c.wallZ);
        Arrow& arrow = w.MakeArrow(ArrowType::Stone, {0, 1.2f, 0});
        arrow.speed = c.speed;
        // Without this the slow arrow would fall to the floor long before it came to the wall.
        arrow.GetComponent<Rigidbody>()->SetUseGravity(false);
        Ref<Arrow> ref(&arrow);
        const double shot = w.Now();
        std::optional<double> stuckAt;
        glm::vec3 stuckPos{0};
        float minScale = 1;
        bool moved = false;
        // The limit of 8 s lies beyond the 6 s lifetime, so an arrow that never ends fails the
        // timing check below instead of hanging the test.
        while (ref && w.Now() - shot < 8) {
            w.Frames(1);
            if (!ref) break;
            if (ref->stuck() && !stuckAt) {
                stuckAt = w.Now();
                stuckPos = ref->transform().position();
            }
            if (stuckAt) {
                moved = moved || glm::distance(ref->transform().position(), stuckPos) > 1e-4f;
                minScale = std::min(minScale, ref->transform().localScale().x);
                if (w.Now() - *stuckAt < 5) {
                    EXPECT_FLOAT_EQ(ref->transform().localScale().x, 1);
                }
            }
        }
        ASSERT_TRUE(stuckAt);
        EXPECT_FALSE(moved) << "a stuck arrow stays where it struck";
        const double gone = w.Now() - shot;
        // Stuck at about 0.13 s, the arrow is due to go at 0.13 + 5.5 = 5.63 s. Stuck at about 5
        // s, the fade would end at 10.5 s, so the lifetime wins with 6.
        const double expected = std::min(*stuckAt - shot + 5.5, 6.0);
        EXPECT_NEAR(gone, expected, 0.05);
        // Both sides are conditions: a fade that would finish within the lifetime must have shrunk
        // the arrow below half its size, and one that is cut short must not have.
        EXPECT_EQ(minScale < 0.5f, *stuckAt - shot + 5.5 < 6.0) << "only an early stick shows the fade";
    }
}

TEST(Arrows, HomingTurnsAtMostItsRateAndFindsANewTargetWhenItsOwnIsGone) {
    CombatWorld w;
    w.Floor(-12, 12, -4, 20);
    Character& first = w.Figure({6, 0, 4});
    w.Frames(2);
    Arrow& arrow = w.MakeArrow(ArrowType::Wood, {0, 1, 0});
    arrow.speed = 2;  // slow, so that it stays far from its target while it turns
    arrow.follow = 90;
    Ref<Arrow> ref(&arrow);
    w.Frames(1);
    ref->GetComponent<Rigidbody>()->SetUseGravity(false);
    w.Frames(1);
    ASSERT_EQ(ref->target.get(), &first);
    glm::quat before = ref->transform().rotation();
    float yaw = YawOf(ref->transform());
    for (int i = 0; i < 20; ++i) {
        w.Frames(1);
        glm::quat now = ref->transform().rotation();
        // The dot product of two unit quaternions is the cosine of half the angle between them.
        // abs treats q and -q as the same rotation, and min keeps a product rounded above 1 from
        // making acos return NaN.
        float step = glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(now, before)))));
        EXPECT_LE(step, 90 * 0.02f + 0.01f) << "at most rate x step length per physics step";
        before = now;
    }
    // Twenty steps of 1.8 degrees allow 36 and at least 32.4 is asked for. The target starts about
    // 56 degrees to the side, so the arrow is still turning when the loop ends.
    EXPECT_GT(YawOf(ref->transform()) - yaw, 0.9f * 20 * 90 * 0.02f) << "turned towards it at about the full rate";

    w.world.Destroy(&first.gameObject());
    Character& second = w.Figure({-2, 0, 6});
    w.Frames(1);
    w.Frames(1);
    EXPECT_EQ(ref->target.get(), &second);
}

}  // namespace
}  // namespace isle::test
