#pragma once
// The authored values of a particle system, as one record so that presets
// can be made in code and templates can write the same fields. Ranges are
// (min, max) pairs drawn uniformly from the world's random generator.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Fields.h"

namespace isle {

// Where particles start and which way they fly, relative to the emitter:
// Sphere: anywhere within shapeRadius, outwards in every direction;
// Hemisphere: the same, upper half (the emitter's +y);
// Cone: from a disc of shapeRadius, within coneAngle degrees of the emitter's +y.
enum class ParticleShape : int32_t { Sphere, Hemisphere, Cone };

template <>
struct EnumNames<ParticleShape> {
    static constexpr const char* kNames[] = {"Sphere", "Hemisphere", "Cone"};
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int32_t count = 10;
    void VisitFields(FieldVisitor& v) {
        v("time", time);
        v("count", count);
    }
};

struct ParticleSettings {
    float duration = 1;        // seconds per cycle
    bool looping = true;       // false: emits for one cycle, then stops emitting
    bool playOnAwake = true;
    int32_t maxParticles = 200;  // emissions beyond it are dropped

    glm::vec2 startLifetime{1, 1};  // seconds
    glm::vec2 startSpeed{1, 1};     // metres per second
    glm::vec2 startSize{0.1f, 0.1f};  // metres
    glm::vec4 startColourMin{1};
    glm::vec4 startColourMax{1};    // each particle picks a colour between the two
    float endSizeFactor = 1;   // size at the end of life, as a factor of the start size
    float endAlphaFactor = 1;  // alpha at the end of life, as a factor of the start alpha

    float gravityModifier = 0;  // multiples of the world's gravity, 9.81 m/s² down
    float drag = 0;             // fraction of speed lost per second (exponential)

    float rateOverTime = 10;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0;
    float coneAngle = 25;       // degrees
    bool square = false;        // hard-edged bits rather than soft puffs (a render hint)

    void VisitFields(FieldVisitor& v) {
        v("duration", duration);
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("maxParticles", maxParticles);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startColourMin", startColourMin);
        v("startColourMax", startColourMax);
        v("endSizeFactor", endSizeFactor);
        v("endAlphaFactor", endAlphaFactor);
        v("gravityModifier", gravityModifier);
        v("drag", drag);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
        v("shape", shape);
        v("shapeRadius", shapeRadius);
        v("coneAngle", coneAngle);
        v("square", square);
    }
};

}  // namespace isle
