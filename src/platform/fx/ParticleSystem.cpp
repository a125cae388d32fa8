/*
 * Spawns particles, ages them and drops the dead. Enabling only marks a start as pending;
 * LateUpdate settles it and then runs Simulate, which moves the old particles before adding new
 * ones. Play, Emit and Simulate all create particles through Spawn, which holds the cap. An effect
 * counts as playing until emission has ended and its last particle has died, unless Stop ends it
 * sooner.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleRegistry.h"

namespace isle {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTau = 6.28318530718f;
}  // namespace

// Deferred to the next LateUpdate, so that code which adds the component and
// then fills in its settings plays those settings, not the defaults.
void ParticleSystem::OnEnable() {
    playPending_ = true;
    ParticleRegistry::Of(world()).Add(this);
}

void ParticleSystem::OnDisable() {
    Stop(ParticleStop::StopEmittingAndClear);
    playPending_ = false;
    // FindSystem, unlike Of, does not create a registry merely to leave it.
    if (auto* registry = world().FindSystem<ParticleRegistry>()) registry->Remove(this);
}

void ParticleSystem::LateUpdate() {
    if (playPending_) {
        playPending_ = false;
        if (settings.playOnAwake) Play();
    }
    Simulate(time().deltaTime);
}

void ParticleSystem::Play() {
    playPending_ = false;
    // A call during an effect does not restart it, even when only its last particles remain.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0;
    rateCarry_ = 0;
    // Bursts at time 0 fire here because Simulate takes only times strictly after the step's
    // start, which is 0 on the first step.
    for (auto& b : settings.bursts)
        if (b.time <= 0)
            for (int i = 0; i < b.count; ++i) Spawn(0);
}

void ParticleSystem::Stop(ParticleStop how) {
    // Also cancels a start still pending from OnEnable, so stopping before the first LateUpdate
    // holds.
    playPending_ = false;
    playing_ = false;
    emitting_ = false;
    if (how == ParticleStop::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn(0);
}

void ParticleSystem::Refresh(Particle& p) const {
    float f = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    // Computed from the start values, so the factors never compound: with an end factor of 1.6,
    // half a life gives 1.3 times the start size.
    p.size = p.startSize * (1 + (settings.endSizeFactor - 1) * f);
    p.colour = p.startColour;
    p.colour.a *= 1 + (settings.endAlphaFactor - 1) * f;
}

void ParticleSystem::Spawn(float preAge) {
    if (int(particles_.size()) >= std::max(0, settings.maxParticles)) return;
    Random& rng = world().effectsRandom();
    const ParticleSettings& s = settings;

    // Direction and start point in the emitter's frame (+y is "out").
    glm::vec3 dir, offset(0);
    float phi = rng.Range(0.0f, kTau);
    if (s.shape == ParticleShape::Cone) {
        float cosMax = std::cos(glm::radians(std::clamp(s.coneAngle, 0.0f, 180.0f)));
        float cosTheta = 1 + (cosMax - 1) * rng.Value();  // uniform over the cap
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        dir = {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        // The square root spreads points evenly over the disc's area; a plain draw would crowd the
        // centre.
        float r = s.shapeRadius * std::sqrt(rng.Value());
        float at = rng.Range(0.0f, kTau);
        offset = {r * std::cos(at), 0, r * std::sin(at)};
    } else {
        // A uniform height on the unit sphere gives uniform directions; the hemisphere folds the
        // lower half up.
        float y = rng.Range(-1.0f, 1.0f);
        if (s.shape == ParticleShape::Hemisphere) y = std::abs(y);
        float ring = std::sqrt(std::max(0.0f, 1 - y * y));
        dir = {ring * std::cos(phi), y, ring * std::sin(phi)};
        // The cube root does for the volume what the square root does for the disc.
        offset = dir * (s.shapeRadius * std::cbrt(rng.Value()));
    }
    const Transform& t = transform();
    glm::quat rotation = t.rotation();

    Particle p;
    p.lifetime = rng.Range(s.startLifetime.x, s.startLifetime.y);
    p.velocity = rotation * dir * rng.Range(s.startSpeed.x, s.startSpeed.y);
    p.startSize = rng.Range(s.startSize.x, s.startSize.y);
    p.startColour = glm::mix(s.startColourMin, s.startColourMax, rng.Value());
    // The emitter's placement is applied once, at birth, so particles do not follow it afterwards.
    p.position = t.position() + rotation * offset + p.velocity * preAge;
    p.age = preAge;
    if (!(p.lifetime > preAge)) return;  // born and gone within the step
    Refresh(p);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    // A system between effects (every figure carries one) has nothing
    // playing and nothing alive: its step has nothing to do.
    if (!playing_ && particles_.empty()) return;
    const ParticleSettings& s = settings;

    glm::vec3 gravity(0, -kGravity * s.gravityModifier, 0);
    // Exponential decay makes the loss independent of frame length: two half steps multiply to one
    // whole step.
    float keep = s.drag > 0 ? std::exp(-s.drag * dt) : 1.0f;
    // Runs before emission, because newborns already carry their share of this step and would
    // otherwise move twice.
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        Refresh(p);
        return false;
    });

    if (isEmitting()) {
        // The floor keeps the divisions below finite and the cycle loop advancing.
        float duration = std::max(s.duration, 1e-3f);
        float from = elapsed_;
        float to = from + dt;
        float end = s.looping ? to : std::min(to, duration);

        if (s.rateOverTime > 0 && end > from) {
            rateCarry_ += s.rateOverTime * (end - from);
            // The fraction carries over: 14 per second at 1/60 s adds 0.233 a step, so the first
            // particle comes on the fifth.
            int n = int(rateCarry_);
            rateCarry_ -= float(n);
            // Spread over the step, each aged by the part of it after its birth,
            // so a long frame leaves a trail rather than a clump.
            for (int i = 0; i < n; ++i) {
                // For two births in a looping step from 0 to 0.1 s, they fall at 0.05 and 0.1,
                // with ages 0.05 and 0.
                float born = from + (end - from) * float(i + 1) / float(n);
                Spawn(to - born);
            }
        }
        // A long step can span several cycles, so each one it touches is checked.
        for (int cycle = int(std::floor(from / duration)); float(cycle) * duration <= end; ++cycle) {
            if (!s.looping && cycle > 0) break;
            for (auto& b : s.bursts) {
                float at = float(cycle) * duration + b.time;
                // Open at the start and closed at the end, so a burst on the boundary of two steps
                // fires once.
                if (at > from && at <= end)
                    for (int i = 0; i < b.count; ++i) Spawn(to - at);
            }
        }
        elapsed_ = to;
        if (!s.looping && elapsed_ >= duration) emitting_ = false;
    } else if (playing_) {
        elapsed_ += dt;
    }
    // Lets a finished one-shot be played again.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace isle
