/*
 * Plays short rounds and checks how the figure walks, is pushed, falls and is replaced.
 * RoundFixture builds the ground, starts the round and removes the bots, and each test then steers
 * through IdleController or moves figures by hand. Results are read from the rigid body, the map's
 * list of characters, the game state and the recorded events. Input takes effect only as frames
 * run, so each change is followed by a few frames before it is checked.
 */
#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/IdleController.h"
#include "characters/Player.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"

namespace isle::test {

// A round on a test map with a slab of ground blocks around the player's spawn.
struct RoundFixture : GameFixture {
    // The order matters: the map must exist before blocks can be parented to it, and the ground
    // must lie there before play is pressed, or the figure would have nothing to settle on.
    RoundFixture() {
        Frames(2);
        GameObject& ground = world.CreateObject("Ground", &game().map()->gameObject());
        // The slab is 13 by 13 blocks centred on x 0, z -36, where the player's figure spawns,
        // leaving about six units to walk in each direction.
        for (int x = -6; x <= 6; ++x)
            for (int z = -42; z <= -30; ++z) {
                GameObject& block = world.CreateObject("block", &ground);
                block.transform().SetPosition({float(x), -0.5f, float(z)});
                block.AddComponent<BoxCollider>();
            }
        PressPlay();
        // The bots stand over empty sea on these test maps: take them out so
        // that each test decides who takes part.
        for (auto& bot : game().map()->Bots())
            if (bot) world.Destroy(&bot->gameObject());
        Frames(40);  // the figure settles on the ground and joins the round
    }
    Character& figure() { return *QVBehaviour::PLAYER->_Character(); }
    IdleController& controller() { return *QVBehaviour::PLAYER->GetComponent<IdleController>(); }
    Rigidbody& body() { return *figure().rb; }
    // Drops the vertical part, so that gravity and ground contact do not disturb checks on walking
    // speed.
    glm::vec3 Horizontal(glm::vec3 v) { return {v.x, 0, v.z}; }
};

TEST(Movement, TheStickDrivesWorldXAndZAndReleaseStopsAtOnce) {
    RoundFixture f;
    ASSERT_TRUE(f.figure().OnGround);
    f.controller().OnMove({1, 0}, e_Action::EXECUTING);
    f.Frames(3);
    // Read after the step, the ground's friction has taken a sliver off.
    EXPECT_NEAR(f.body().velocity().x, f.figure().speed, 0.1);
    EXPECT_NEAR(f.body().velocity().z, 0, 1e-3);
    f.controller().OnMove({0, 1}, e_Action::EXECUTING);
    f.Frames(3);
    EXPECT_NEAR(f.body().velocity().z, f.figure().speed, 0.1);
    f.Frames(30);
    EXPECT_GT(f.figure().transform().forward().z, 0.9f) << "it turned to face where it walks";

    f.controller().OnMove({0, 1}, e_Action::ENDED);
    f.Frames(2);
    EXPECT_NEAR(glm::length(f.Horizontal(f.body().velocity())), 0, 1e-3);
    EXPECT_FALSE(f.figure().walking());

    f.controller().OnMove({2, 2}, e_Action::EXECUTING);  // a static stick can go past 1: clamped per axis
    f.Frames(3);
    // The stick {2, 2} becomes {1, 1}, whose length is the square root of 2, so a diagonal walk is
    // that much faster than a straight one. Clamping the length instead would give plain speed and
    // fail here.
    EXPECT_NEAR(glm::length(f.Horizontal(f.body().velocity())), f.figure().speed * std::sqrt(2.0f), 0.15);
}

TEST(Movement, AKnockbackFreezesSteeringForItsWholeDuration) {
    RoundFixture f;
    // The stick is never released in this test, so steering has to come back by itself once the
    // freeze is over.
    f.controller().OnMove({1, 0}, e_Action::EXECUTING);
    f.Frames(2);
    f.figure().knockResistance = 2;
    f.figure().Knockback({0, 0, 10}, 0.5f, ForceMode::VelocityChange);
    EXPECT_TRUE(f.controller().Freeze);
    // The push of 10 divided by the resistance of 2 leaves 5 along z, and the walking speed along
    // x is gone.
    EXPECT_NEAR(f.body().velocity().z, 5, 1e-3) << "velocity cancelled, then the push divided by the resistance";
    EXPECT_NEAR(f.body().velocity().x, 0, 1e-3);
    f.Frames(18);  // 0.3 s: a second push lands before the first has run out
    f.figure().Knockback({0, 0, 10}, 0.5f, ForceMode::VelocityChange);
    // The first push alone would end at 0.5 s, but the second, given at 0.3 s, holds until 0.8 s.
    // The check at 0.6 s falls between the two, and the 18 frames after it reach 0.9 s.
    f.Frames(18);  // 0.6 s after the first push
    EXPECT_TRUE(f.controller().Freeze) << "the second push keeps its protection";
    f.Frames(18);
    EXPECT_FALSE(f.controller().Freeze);
    f.Frames(3);
    EXPECT_NEAR(f.body().velocity().x, f.figure().speed, 0.1) << "steering again";
}

TEST(Movement, NothingIsWrittenInTheAir) {
    RoundFixture f;
    // High enough that the figure is still falling through all the frames of this test.
    f.figure().transform().SetPosition({0, 20, -36});
    f.Frames(2);
    EXPECT_FALSE(f.figure().OnGround);
    f.controller().OnMove({1, 0}, e_Action::EXECUTING);
    f.Frames(3);
    EXPECT_NEAR(f.body().velocity().x, 0, 1e-3);
    EXPECT_LT(f.body().velocity().y, -0.5f) << "falling freely";
}

TEST(Falling, BelowTheDeathHeightTheSequenceRunsOnceAndTheRoundIsLost) {
    RoundFixture f;
    // An opponent's figure, so that the player's fall is not the last one standing.
    GameObject* rival = f.world.Instantiate(QVBehaviour::PLAYER->CurrentCharacterTemplate->gameObject(),
                                            glm::vec3(3, 0.5f, -36), glm::quat(1, 0, 0, 0), &f.game().map()->gameObject());
    ASSERT_NE(rival, nullptr);
    f.Frames(40);
    ASSERT_EQ(f.game().map()->Characters().size(), 2u);
    std::vector<std::string> order;
    // The handler notes what listeners can see at the moment of death: IsDead is already set,
    // while the figure is still in the map's list. Exactly two entries afterwards also prove that
    // it fired once, although three frames ran below the limit.
    f.figure().OnDie.Add([&] {
        order.push_back(f.figure().IsDead ? "OnDie after IsDead" : "OnDie before IsDead");
        order.push_back(f.game().map()->Characters().size() == 2 ? "still listed" : "already gone");
    });
    f.figure().transform().SetPosition({0, -50, -36});
    // Without gravity or speed the figure stays at exactly -50 through the frame, so the strict
    // comparison itself is tested.
    f.figure().rb->SetUseGravity(false);
    f.figure().rb->SetVelocity(glm::vec3(0));
    f.Frames(1);
    EXPECT_FALSE(f.figure().IsDead) << "exactly -50 is alive";
    f.figure().transform().SetPosition({0, -50.01f, -36});
    f.Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"OnDie after IsDead", "still listed"}));
    EXPECT_EQ(f.game().map()->Characters().size(), 1u);
    EXPECT_EQ(f.game().state(), States::Lose);
    EXPECT_EQ(f.EventCount(R"("event":"fall")"), 1u);
    EXPECT_NE(f.game().menuGame->feed().find("<b>Player</b> fell down!\n1/8"), std::string::npos);
}

TEST(Falling, TheLastOpponentsFallWinsTheRoundAndALaterLossChangesNothing) {
    RoundFixture f;
    auto spawnRival = [&](float x) {
        GameObject* rival = f.world.Instantiate(QVBehaviour::PLAYER->CurrentCharacterTemplate->gameObject(),
                                                glm::vec3(x, 0.5f, -36), glm::quat(1, 0, 0, 0),
                                                &f.game().map()->gameObject());
        return rival->GetComponent<Character>();
    };
    Character* a = spawnRival(3);
    Character* b = spawnRival(-3);
    f.Frames(40);
    ASSERT_EQ(f.game().map()->Characters().size(), 3u);
    // Of three characters one falls and two remain, so the round must go on; the second rival's
    // fall leaves the player alone and wins it.
    a->transform().SetPosition({3, -60, -36});
    f.Frames(2);
    EXPECT_EQ(f.game().state(), States::Playing) << "one opponent is still up";
    ASSERT_TRUE(a->IsDead);
    ASSERT_EQ(f.game().map()->Characters().size(), 2u);
    b->transform().SetPosition({-3, -60, -36});
    f.Frames(2);
    EXPECT_EQ(f.game().state(), States::Win);
    // The player now falls too, which during play would have meant Lose.
    f.figure().transform().SetPosition({0, -60, -36});
    f.Frames(2);
    EXPECT_EQ(f.game().state(), States::Win) << "the first end of a round stands";
}

TEST(Falling, GoingHomeReplacesTheFigureWithoutADeath) {
    RoundFixture f;
    // A Ref turns false once its object is destroyed, which is how the test sees that the old
    // figure is gone and not merely moved back.
    Ref<Character> first = &f.figure();
    f.Press(f.game().menuGame->bBack.get());
    f.Frames(1);
    EXPECT_FALSE(first);
    ASSERT_NE(QVBehaviour::PLAYER->_Character(), nullptr);
    EXPECT_NEAR(f.figure().transform().position().z, -36, 1e-3);
    EXPECT_EQ(f.EventCount(R"("event":"fall")"), 0u);
}

}  // namespace isle::test
