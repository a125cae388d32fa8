#include <gtest/gtest.h>

#include <cmath>

#include "platform/WorldFixture.h"
#include "platform/fx/ParticlePresets.h"
#include "platform/fx/ParticleRegistry.h"
#include "platform/fx/ParticleSystem.h"

namespace isle::test {
namespace {

// Long-lived, still particles, so counts show exactly what was emitted.
ParticleSettings Counting() {
    ParticleSettings s;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.startLifetime = {100, 100};
    s.startSpeed = {0, 0};
    s.maxParticles = 1000;
    return s;
}

struct FxFixture : WorldFixture {
    FxFixture() { Frames(1); }  // the first frame has no game time
    ParticleSystem& Emitter(const ParticleSettings& s, glm::vec3 at = glm::vec3(0)) {
        GameObject& o = world.CreateObject("Fx");
        o.transform().SetPosition(at);
        auto ps = std::make_unique<ParticleSystem>();
        ps->settings = s;
        return static_cast<ParticleSystem&>(o.AddComponent(std::move(ps)));
    }
};

// Effects draw from a stream of their own: a splash or a puff of dust that
// is added or tuned never changes how a seeded round plays.
TEST(ParticleSystem, EmittingLeavesTheGamesRandomStreamAlone) {
    FxFixture f;
    const uint64_t seed = 42;
    Random expected(seed);
    f.world.random().Seed(seed);
    ParticleSettings s = Counting();
    s.bursts = {{0, 50}};
    ParticleSystem& ps = f.Emitter(s);
    ps.Play();
    f.Seconds(0.5f);
    ASSERT_EQ(ps.particleCount(), 50u);
    EXPECT_EQ(f.world.random().Next(), expected.Next());
}

TEST(ParticleSystem, BurstsEmitTheirCountAndAOneShotStopsAfterItsDuration) {
    FxFixture f;
    ParticleSettings s = Counting();
    s.looping = false;
    s.duration = 1;
    s.startLifetime = {1.5f, 1.5f};
    s.bursts = {{0, 12}, {0.5f, 5}};
    ParticleSystem& ps = f.Emitter(s);
    EXPECT_FALSE(ps.isPlaying());

    ps.Play();
    EXPECT_EQ(ps.particleCount(), 12u);  // the burst at 0 is there at once
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.isEmitting());
    f.Seconds(0.4f);
    EXPECT_EQ(ps.particleCount(), 12u);
    f.Seconds(0.2f);
    EXPECT_EQ(ps.particleCount(), 17u);

    f.Seconds(0.5f);  // past the duration: no more emission, the particles live on
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 17u);

    f.Seconds(1.5f);  // every particle has died: the system has stopped by itself
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, RateAndLoopingBurstsKeepEmittingEveryCycleUntilStopped) {
    FxFixture f;
    ParticleSettings s = Counting();
    s.rateOverTime = 30;
    s.duration = 1;
    s.bursts = {{0, 5}};
    ParticleSystem& ps = f.Emitter(s);
    ps.Play();
    f.Seconds(2.5f);  // bursts at 0, 1 and 2 s, and 30 a second
    EXPECT_NEAR(float(ps.particleCount()), 15 + 75, 1.0f);

    // Stopping ends emission and isPlaying at once (so a walk can play it
    // again); the live particles stay unless cleared.
    size_t live = ps.particleCount();
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    f.Seconds(1);
    EXPECT_EQ(ps.particleCount(), live);
    ps.Play();
    EXPECT_EQ(ps.particleCount(), live + 5);
    ps.Stop(ParticleStop::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0u);

    // Deactivating the object clears it; reactivating replays a play-on-awake system.
    ps.settings.playOnAwake = true;
    ps.Play();
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0u);
    ps.gameObject().SetActive(true);
    f.Frames(1);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 5u);

    // The cap drops what does not fit.
    ps.settings.maxParticles = 8;
    ps.Emit(20);
    EXPECT_EQ(ps.particleCount(), 8u);
}

TEST(ParticleSystem, ParticlesFallUnderGravityInWorldSpaceAndAgeTheirSizeAndColour) {
    FxFixture f;
    f.frameStep = 0.01f;
    ParticleSettings s = Counting();
    s.startLifetime = {2, 2};
    s.gravityModifier = 1;
    s.startSize = {0.2f, 0.2f};
    s.endSizeFactor = 0;
    s.startColourMin = s.startColourMax = {1, 0.5f, 0, 1};
    s.endAlphaFactor = 0;
    ParticleSystem& ps = f.Emitter(s, {0, 10, 0});
    ps.Emit(1);
    ps.transform().SetPosition({50, 0, 0});  // the emitter moves; the particle does not follow

    f.Frames(100);  // 1 s
    ASSERT_EQ(ps.particleCount(), 1u);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 0, 1e-5f);
    EXPECT_NEAR(p.position.y, 10 - 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p.size, 0.1f, 1e-3f);  // half-way through its life
    EXPECT_NEAR(p.colour.a, 0.5f, 1e-3f);
    EXPECT_EQ(glm::vec3(p.colour), glm::vec3(1, 0.5f, 0));
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        FxFixture f;
        f.world.effectsRandom().Seed(seed);
        ParticleSystem& ps = f.Emitter(ParticlePresets::BlockBreakBits({0.4f, 0.7f, 0.2f, 1}), {1, 2, 3});
        f.Seconds(0.3f);
        return ps.particles();
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].colour, b[i].colour);
        differs |= i < c.size() && a[i].position != c[i].position;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleSystem, PresetsPlayAsTheirEffectsNeed) {
    FxFixture f;
    ParticleSystem& dust = f.Emitter(ParticlePresets::WalkingDust());
    ParticleSystem& sparks = f.Emitter(ParticlePresets::HitSparks(), {0, 1, 0});
    ParticleSystem& bits = f.Emitter(*ParticlePresets::ByName("BlockBreakBits"), {0, 1, 0});
    EXPECT_FALSE(ParticlePresets::ByName("Confetti"));
    // Filled in after adding, as code does: the preset applies (dust waits for Play), not the defaults.
    ParticleSystem& late = f.world.CreateObject("Late").AddComponent<ParticleSystem>();
    late.settings = ParticlePresets::WalkingDust();
    f.Frames(1);
    EXPECT_FALSE(late.isPlaying());

    EXPECT_FALSE(dust.isPlaying());  // the character starts it
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_EQ(sparks.particleCount(), 14u);
    EXPECT_EQ(bits.particleCount(), 18u);
    for (const Particle& p : bits.particles()) {  // a hemisphere: flung up and out (one frame of gravity so far)
        EXPECT_GT(p.position.y, 0.99f);
        EXPECT_GT(p.velocity.y, -0.2f);
        EXPECT_GT(p.size, 0.0f);
    }
    dust.Play();
    f.Seconds(0.5f);
    EXPECT_GT(dust.particleCount(), 3u);

    f.Seconds(2);
    EXPECT_TRUE(dust.isPlaying());
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_FALSE(bits.isPlaying());
    EXPECT_EQ(bits.particleCount(), 0u);
}

}  // namespace
}  // namespace isle::test

namespace isle::test {
namespace {

// The frame gathers particles from the registry alone: a system counts from
// its enabling to its disabling, whether that is its own, its object's or an
// ancestor's, or its destruction.
TEST(ParticleRegistry, HoldsTheEnabledSystemsInTheOrderTheyWereEnabled) {
    FxFixture f;
    const auto& systems = ParticleRegistry::Of(f.world).systems();
    ParticleSystem& a = f.Emitter(Counting());
    ParticleSystem& b = f.Emitter(Counting());
    GameObject& parent = f.world.CreateObject("Parent");
    ParticleSystem& c = f.Emitter(Counting());
    c.transform().SetParent(&parent.transform());
    EXPECT_EQ(systems, (std::vector<ParticleSystem*>{&a, &b, &c}));

    a.SetEnabled(false);
    parent.SetActive(false);
    EXPECT_EQ(systems, (std::vector<ParticleSystem*>{&b}));
    parent.SetActive(true);
    a.SetEnabled(true);
    EXPECT_EQ(systems, (std::vector<ParticleSystem*>{&b, &c, &a}));

    f.world.Destroy(&b.gameObject());
    f.Frames(1);
    EXPECT_EQ(systems, (std::vector<ParticleSystem*>{&c, &a}));
}

}  // namespace
}  // namespace isle::test
