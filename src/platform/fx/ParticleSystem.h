#pragma once
// ParticleSystem: emits and simulates camera-facing particles in world
// space (a particle keeps flying where it was born when the emitter moves).
// Driven by game time: it steps in LateUpdate by the frame's game delta, so
// an emitter moved during Update emits from where it ended up. The renderer
// reads particles() after LateUpdate; sizes and colours there are current.
//
// Play/stop: Play starts a cycle (bursts at time 0 fire at once) unless the
// system is already playing; Stop ends emission and, with
// StopEmittingAndClear, removes the live particles too. A one-shot
// (non-looping) system stops emitting after `duration` and stops playing
// once its last particle has died. Disabling the component or its object
// stops and clears it. With playOnAwake, enabling it plays it at its next
// LateUpdate (unless Play or Stop is called first).
// Random draws come from the world's generator, so a seeded run replays.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/fx/ParticleSettings.h"

namespace isle {

struct Particle {
    glm::vec3 position{0};  // world space
    glm::vec3 velocity{0};
    float size = 0.1f;      // edge length in metres, at the particle's current age
    glm::vec4 colour{1};    // at the current age
    float age = 0;          // seconds
    float lifetime = 1;
    float startSize = 0.1f;
    glm::vec4 startColour{1};
};

enum class ParticleStop { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
    ISLE_COMPONENT(ParticleSystem)

    ParticleSettings settings;
    void VisitFields(FieldVisitor& v) override { settings.VisitFields(v); }

    void Play();
    void Stop(ParticleStop how = ParticleStop::StopEmitting);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, whether playing or not (within maxParticles).
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds since the last Play, across cycles.
    float playbackTime() const { return elapsed_; }

    // One simulation step of `dt` game seconds: ages, moves and retires the
    // live particles, then emits. LateUpdate calls it; tests may too.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Spawn(float preAge);
    void Refresh(Particle& p) const;

    std::vector<Particle> particles_;
    bool playPending_ = false;  // playOnAwake, waiting for the first LateUpdate
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0;
    float rateCarry_ = 0;  // fractional particles owed by the emission rate
};

}  // namespace isle
