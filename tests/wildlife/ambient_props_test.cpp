/*
 * Steps small worlds frame by frame and checks what timed and physical components leave behind:
 * angles, scales, speeds, logged sounds and object lifetimes. The simple components run in a bare
 * WorldFixture, while footsteps and birds use a GameFixture built with the assets. The gravity,
 * footstep and bird tests compile only when ISLEFALL_HAS_PHYSICS is set. Objects expected to
 * vanish are held through Ref, which tests false once its object is destroyed, so they can still
 * be asked about afterwards.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "../flow/GameFixture.h"
#include "../platform/WorldFixture.h"
#include "platform/anim/Animator.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "wildlife/AutoDestroy.h"
#include "wildlife/AutoRotate.h"
#include "wildlife/AutoScale.h"
#include "gathering/Tree.h"
#include "wildlife/Bird.h"
#include "wildlife/Gravity.h"
#include "wildlife/SoundAnimation.h"

namespace isle::test {

TEST(AutoRotate, TurnsAtItsRateOfGameTimeAndStandsStillWhileTimeIsStopped) {
    WorldFixture f;
    GameObject& o = f.world.CreateObject("Spinner");
    o.AddComponent<AutoRotate>();
    f.Frames(1);  // the first frame has no time behind it
    float start = o.transform().localEulerAngles().y;
    f.Seconds(0.5f);
    EXPECT_NEAR(o.transform().localEulerAngles().y - start, 50, 0.01) << "100 degrees a second";
    f.world.time().timeScale = 0;
    // The angle is still measured from the first start, so a turn made during this stopped second
    // would push the difference past 50 degrees.
    f.Seconds(1);
    EXPECT_NEAR(o.transform().localEulerAngles().y - start, 50, 0.01);
}

TEST(AutoScale, PulsesToItsEndScaleAndBackForAsLongAsItLives) {
    WorldFixture f;
    // At 0.02 s a frame the marks below fall on whole frames: 0.5 s is 25 frames and 1 s is 50, so
    // the tight tolerance on the scale can hold.
    f.frameStep = 0.02f;
    GameObject& o = f.world.CreateObject("Pulse");
    o.AddComponent<AutoScale>();
    f.Frames(1);  // starts, and the tween begins on the next frame
    struct Mark {
        float seconds, scale;
    };
    float elapsed = 0;
    // The scale climbs from 1 to 1.2 in one second and returns in the next, a period of 2 s. So 3
    // s is a peak again, and 8 s, after four whole periods, is back at 1.
    for (Mark m : {Mark{0.5f, 1.1f}, Mark{1, 1.2f}, Mark{2, 1}, Mark{3, 1.2f}, Mark{8, 1}}) {
        // Marks count from the start but Seconds takes a duration, so only the gap is run: 0.5,
        // 0.5, 1, 1 and 5 s.
        f.Seconds(m.seconds - elapsed);
        elapsed = m.seconds;
        glm::vec3 s = o.transform().localScale();
        EXPECT_NEAR(s.x, m.scale, 1e-3) << "after " << m.seconds << " s";
        EXPECT_EQ(s.x, s.z) << "uniform";
    }
}

TEST(AutoDestroy, RemovesItsObjectAfterTheDelayUnlessItIsAlreadyGone) {
    WorldFixture f;
    GameObject& timed = f.world.CreateObject("Effect");
    timed.AddComponent<AutoDestroy>()._delay = 1;
    Ref<GameObject> ref = &timed;
    f.Frames(1);
    // 0.9 s falls short of the 1 s delay and the next 0.2 s carries the total past it, so the test
    // does not depend on the exact frame of removal.
    f.Seconds(0.9f);
    EXPECT_TRUE(ref);
    f.Seconds(0.2f);
    EXPECT_FALSE(ref);

    // Destroyed early, the pending removal goes with it (no double destruction).
    GameObject& early = f.world.CreateObject("Early");
    early.AddComponent<AutoDestroy>()._delay = 0.5f;
    f.Frames(2);
    f.world.Destroy(&early);
    // Runs well past the 0.5 s delay. Nothing is asserted: the test passes if the moment the
    // removal would have come due goes by without trouble.
    f.Seconds(1);
}

#if ISLEFALL_HAS_PHYSICS
TEST(Gravity, AddsItsForceToTheWorldsPull) {
    WorldFixture f;
    auto drop = [&](float force) {
        GameObject& o = f.world.CreateObject("Crate");
        o.AddComponent<BoxCollider>();
        o.AddComponent<Rigidbody>().SetMass(2);
        o.AddComponent<Gravity>().force = force;
        return &o;
    };
    GameObject* plain = drop(0);
    GameObject* heavy = drop(19.62f);  // 9.81 m/s² more on 2 kg
    // Both crates are created at the same spot, so they are moved 20 units apart before the first
    // frame, or they would collide and spoil the fall.
    plain->transform().SetPosition({-10, 0, 0});
    heavy->transform().SetPosition({10, 0, 0});
    f.Frames(1);
    // Speeds are compared as gains from here, so whatever the first frame added cancels out. Half
    // a second at 9.81 m/s² gains about -4.9 m/s for the plain crate and about -9.8 for the heavy
    // one.
    float v0 = plain->GetComponent<Rigidbody>()->velocity().y, h0 = heavy->GetComponent<Rigidbody>()->velocity().y;
    f.Seconds(0.5f);
    float plainGain = plain->GetComponent<Rigidbody>()->velocity().y - v0;
    float heavyGain = heavy->GetComponent<Rigidbody>()->velocity().y - h0;
    EXPECT_LT(plainGain, -4.0f);
    EXPECT_NEAR(heavyGain, 2 * plainGain, 0.05f) << "twice the pull";
}

// Footsteps over a block of each ground kind, away from everything else.
TEST(Footsteps, TheGroundsLayerPicksTheSoundAndItsVolume) {
    GameFixture f(0, "assets");
    f.Frames(2);
    struct Ground {
        int layer;
        const char* prefix;
        float volume;
    };
    // Layers 11 to 14 each have a sound of their own, while 0, 10 and 15 all expect grass at the
    // same volume.
    const Ground grounds[] = {{11, "Footstep_Wood", 0.3f},  {12, "Footstep_Stone", 0.1f}, {13, "Footstep_Sand", 0.3f},
                              {14, "Footstep_Snow", 0.1f},  {0, "Footstep_Grass", 0.3f},  {15, "Footstep_Grass", 0.3f},
                              {10, "Footstep_Grass", 0.3f}};
    float x = 200;
    for (const Ground& g : grounds) {
        // Each ground gets its own place 10 units further on, because the earlier blocks stay in
        // the world and must not lie under a later walker.
        x += 10;
        GameObject& block = f.world.CreateObject("Ground");
        block.SetLayer(g.layer);
        block.transform().SetPosition({x, -0.5f, 0});
        block.AddComponent<BoxCollider>();
        GameObject& walker = f.world.CreateObject("Walker");
        walker.transform().SetPosition({x, 0, 0});
        SoundAnimation& steps = walker.AddComponent<SoundAnimation>();
        f.Frames(1);
        auto& plays = f.world.silentAudio().plays;
        std::set<std::string> variants;
        // Thirty steps give each variant room to turn up. If the three are equally likely, the
        // chance of missing one is about 3 × (2/3)^30, or 1.6 in 100,000.
        for (int n = 0; n < 30; ++n) {
            size_t before = plays.size();
            steps.Footstep();
            ASSERT_EQ(plays.size(), before + 1) << g.prefix;
            const auto& play = plays.back();
            EXPECT_TRUE(std::regex_match(play.clip, std::regex(std::string(g.prefix) + "[123]"))) << play.clip;
            EXPECT_FLOAT_EQ(play.volume, g.volume) << play.clip;
            EXPECT_GE(play.pitch, 0.8f);
            EXPECT_LE(play.pitch, 1.2f);
            variants.insert(play.clip);
            f.Frames(3);  // past the one-play-per-name limit
        }
        EXPECT_EQ(variants.size(), 3u) << g.prefix << ": all three variants come up";
    }
}

TEST(Footsteps, TheRayReachesFromJustAboveTheFeetToFiveUnitsBelowThem) {
    GameFixture f(0, "assets");
    f.Frames(2);
    // The block's top face is at height 0; the walker stands at `height`.
    struct Case {
        float height;
        bool heard;
    };
    float x = 300;
    // The cases close in on both ends of the ray. At -0.05 it still starts above the top face, at
    // -0.2 it starts too low to meet it; from 4.85 the face is within reach, from 5.0 it no longer
    // is.
    for (Case c : {Case{0, true}, Case{4.85f, true}, Case{5.0f, false}, Case{-0.05f, true}, Case{-0.2f, false}}) {
        x += 10;
        GameObject& block = f.world.CreateObject("Ground");
        block.SetActive(false);  // a collider takes its size when it wakes
        block.transform().SetPosition({x, -0.05f, 0});
        block.AddComponent<BoxCollider>().size = glm::vec3(1, 0.1f, 1);  // a thin slab, so below it is empty
        block.SetActive(true);
        GameObject& walker = f.world.CreateObject("Walker");
        walker.transform().SetPosition({x, c.height, 0});
        SoundAnimation& steps = walker.AddComponent<SoundAnimation>();
        f.Frames(3);
        size_t before = f.world.silentAudio().plays.size();
        steps.Footstep();
        EXPECT_EQ(f.world.silentAudio().plays.size() - before, c.heard ? 1u : 0u) << "at height " << c.height;
    }
}

// A bird of the first island, in a round.
struct BirdRound : GameFixture {
    // The map's children are searched only after play is pressed and a frame has run. Without a
    // "Birds" group or a bird in it, bird stays empty, which is why each test asserts it first.
    BirdRound() : GameFixture(0, "assets") {
        Frames(2);
        PressPlay();
        Frames(1);
        GameObject* birds = nullptr;
        for (Transform* t : game().map()->transform().children())
            if (t->gameObject().name() == "Birds") birds = &t->gameObject();
        bird = birds ? birds->GetComponentInChildren<Bird>() : nullptr;
    }
    Ref<Bird> bird;
};

TEST(Bird, FliesFromItsTreeToItsDestinationThenIsGone) {
    BirdRound f;
    ASSERT_TRUE(f.bird);
    Bird& bird = *f.bird;
    ASSERT_TRUE(bird._model && bird._animator);
    EXPECT_EQ(bird._animator->currentStateName(), "Perched");
    Transform& model = bird._model->transform();
    // Perch, destination and heading are copied before take-off, so later checks compare against
    // the state at rest.
    glm::vec3 perch = model.position();
    glm::vec3 destination = bird.flyPos->transform().position();
    glm::vec3 heading = bird.flyPos->transform().localEulerAngles();
    Ref<GameObject> object = &bird.gameObject();

    bird.FlyAway();
    EXPECT_EQ(bird.transform().parent(), &f.game().map()->transform()) << "it leaves its tree for the map";
    EXPECT_EQ(model.position(), perch) << "without a jump";
    f.Frames(1);
    EXPECT_EQ(bird._animator->currentStateName(), "Fly");
    f.Frames(33);  // past the half-second turn
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(model.rotation(), Transform::EulerToQuat(heading))), 1.0f, 1e-4) << "turned to its heading";
    glm::vec3 midway = model.position();
    EXPECT_GT(glm::distance(midway, perch), 1.0f);
    EXPECT_LT(glm::distance(midway, destination), glm::distance(perch, destination));
    f.Frames(60 * 4 + 20);  // 4.9 s in
    EXPECT_TRUE(object);
    EXPECT_LT(glm::distance(model.position(), destination), 0.5f);
    // This makes 304 frames since take-off, about 5.07 s at 60 a second, so the object must go
    // between 4.9 s and then.
    f.Frames(10);
    EXPECT_FALSE(object) << "gone when the flight is over";
}

TEST(Bird, TheFirstHitOnItsTreeSendsItOffAndTheTreeForgetsIt) {
    BirdRound f;
    ASSERT_TRUE(f.bird);
    Tree* perch = nullptr;
    // The link is kept on the tree's side, so the perch is found by asking each tree for its bird.
    for (Tree* tree : f.game().map()->gameObject().GetComponentsInChildren<Tree>())
        if (tree->bird.get() == f.bird.get()) perch = tree;
    ASSERT_NE(perch, nullptr) << "the map links the bird to the tree it sits in";
    EXPECT_FALSE(f.bird->flying());
    perch->Damage(1);
    EXPECT_TRUE(f.bird->flying());
    // The bird itself still exists here, so the empty link means the tree let go of it.
    EXPECT_FALSE(perch->bird);
    perch->Damage(1);  // a later hit has no bird to send
    f.Frames(1);
    EXPECT_TRUE(f.bird->flying());
}

TEST(Bird, ABirdInFlightGoesWithTheMapWhenTheRoundIsLeft) {
    BirdRound f;
    ASSERT_TRUE(f.bird);
    f.bird->FlyAway();
    f.Frames(30);
    f.Press(f.game().menuGame->bBack.get());
    EXPECT_FALSE(f.bird);
    // Leaving came half a second into a flight of about 5 s, so six more seconds cover the moment
    // it would have ended.
    f.Frames(60 * 6);  // the abandoned flight's end runs nothing
    EXPECT_EQ(f.game().state(), States::Home);
}
#endif

}  // namespace isle::test
