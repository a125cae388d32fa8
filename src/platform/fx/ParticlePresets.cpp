/*
 * Builds each effect by overwriting some fields of a default ParticleSettings, so a field not set
 * here keeps the struct's default. The record is returned by value, and a caller may alter its
 * copy freely. The looping dust lives on its emission rate alone, while the one-shots set the rate
 * to zero and put everything into a burst at time 0.
 */
#include "platform/fx/ParticlePresets.h"

namespace isle::ParticlePresets {

ParticleSettings WalkingDust() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    s.playOnAwake = false;  // the character plays it when it starts walking
    s.maxParticles = 60;
    s.startLifetime = {0.35f, 0.6f};
    s.startSpeed = {0.3f, 0.8f};
    s.startSize = {0.08f, 0.16f};
    s.startColourMin = {0.62f, 0.55f, 0.45f, 0.55f};
    s.startColourMax = {0.78f, 0.70f, 0.58f, 0.75f};
    s.endSizeFactor = 1.8f;
    s.endAlphaFactor = 0;
    s.gravityModifier = -0.05f;  // puffs drift up a little
    s.drag = 2.5f;
    // At 14 per second and at most 0.6 s of life, about 8 puffs are alive at once, far below the
    // cap of 60.
    s.rateOverTime = 14;
    s.shape = ParticleShape::Cone;
    s.shapeRadius = 0.15f;
    s.coneAngle = 55;
    return s;
}

ParticleSettings HitSparks() {
    ParticleSettings s;
    // With a single burst at 0, this only sets when emission ends; sparks already born live out
    // their own lifetimes.
    s.duration = 0.3f;
    s.looping = false;
    s.playOnAwake = true;
    s.maxParticles = 40;
    s.startLifetime = {0.15f, 0.35f};
    s.startSpeed = {3, 6};
    s.startSize = {0.04f, 0.08f};
    s.startColourMin = {1.0f, 0.75f, 0.25f, 1};
    s.startColourMax = {1.0f, 0.95f, 0.70f, 1};
    s.endSizeFactor = 0.3f;
    s.endAlphaFactor = 0.2f;
    s.gravityModifier = 0.6f;
    s.drag = 3;
    s.rateOverTime = 0;
    s.bursts = {{0, 14}};
    s.shape = ParticleShape::Sphere;
    s.shapeRadius = 0.05f;
    return s;
}

ParticleSettings BlockBreakBits(const glm::vec4& colour) {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.playOnAwake = true;
    s.maxParticles = 40;
    s.startLifetime = {0.6f, 1.0f};
    s.startSpeed = {1.5f, 3.5f};
    s.startSize = {0.08f, 0.16f};
    // The darker end is 80% of the colour with alpha kept: the default 0.55, 0.42, 0.28 gives
    // 0.44, 0.336, 0.224.
    s.startColourMin = glm::vec4(glm::vec3(colour) * 0.8f, colour.a);
    s.startColourMax = colour;
    s.endSizeFactor = 0.5f;
    s.endAlphaFactor = 1;
    s.gravityModifier = 1;
    s.drag = 0.5f;
    s.rateOverTime = 0;
    s.bursts = {{0, 18}};
    s.shape = ParticleShape::Hemisphere;
    s.shapeRadius = 0.4f;
    s.square = true;
    return s;
}

ParticleSettings WaterSplash() {
    ParticleSettings s;
    s.duration = 0.3f;
    s.looping = false;
    s.playOnAwake = true;
    s.maxParticles = 60;
    s.startLifetime = {0.6f, 1.1f};
    s.startSpeed = {3.5f, 6.5f};
    s.startSize = {0.14f, 0.3f};
    s.startColourMin = {0.78f, 0.90f, 0.98f, 0.85f};
    s.startColourMax = {1.0f, 1.0f, 1.0f, 1.0f};
    s.endSizeFactor = 1.6f;
    s.endAlphaFactor = 0;
    s.gravityModifier = 1.2f;  // up and straight back down, as water does
    s.drag = 0.8f;
    s.rateOverTime = 0;
    // The count must stay within maxParticles, since spawns beyond the cap are dropped.
    s.bursts = {{0, 44}};
    s.shape = ParticleShape::Cone;  // the cone opens upwards, along the emitter's up axis
    s.shapeRadius = 0.5f;
    s.coneAngle = 28;
    return s;
}

// The match is exact and case-sensitive; block bits requested this way get the default colour.
std::optional<ParticleSettings> ByName(std::string_view name) {
    if (name == "WaterSplash") return WaterSplash();
    if (name == "WalkingDust") return WalkingDust();
    if (name == "HitSparks") return HitSparks();
    if (name == "BlockBreakBits") return BlockBreakBits();
    return std::nullopt;
}

}  // namespace isle::ParticlePresets
