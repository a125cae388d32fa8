#pragma once
// The noise stage of a virtual camera: a handheld-style shake made of
// smooth gradient (Perlin) noise on six axes, three of position (metres,
// along the camera's own axes) and three of rotation (degrees about them).
// Each axis sums the channels of its profile (amplitude and frequency per
// axis). Run-time knobs: amplitudeGain scales every amplitude (0 leaves the
// camera perfectly still), frequencyGain scales how fast noise time runs.
// The same seed gives the same shake.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Fields.h"

namespace isle {

struct NoiseChannel {
    glm::vec3 amplitude{0};
    glm::vec3 frequency{1};  // cycles per second at frequencyGain 1
    void VisitFields(FieldVisitor& v) {
        v("amplitude", amplitude);
        v("frequency", frequency);
    }
};

class NoiseStage {
public:
    float amplitudeGain = 0;  // still until something (a shake) raises it
    float frequencyGain = 1;
    std::vector<NoiseChannel> position{{{0.05f, 0.05f, 0.02f}, {9.0f, 8.0f, 7.0f}},
                                       {{0.015f, 0.015f, 0.01f}, {21.0f, 19.0f, 23.0f}}};
    std::vector<NoiseChannel> rotation{{{0.6f, 0.6f, 0.9f}, {7.0f, 6.0f, 5.0f}}};

    void VisitFields(FieldVisitor& v) {
        v("amplitudeGain", amplitudeGain);
        v("frequencyGain", frequencyGain);
        v("position", position);
        v("rotation", rotation);
    }

    void Seed(uint32_t seed) { seed_ = seed; }
    uint32_t seed() const { return seed_; }
    // Runs noise time on by `dt` seconds times frequencyGain.
    void Advance(float dt);
    // The current offsets; exactly zero when amplitudeGain is 0.
    glm::vec3 PositionOffset() const { return Sample(position, 0); }
    glm::vec3 RotationOffset() const { return Sample(rotation, 1); }

    // Gradient noise of one variable: smooth, 0 at whole numbers, within about ±1.
    static float Perlin(double x, uint32_t seed);

private:
    glm::vec3 Sample(const std::vector<NoiseChannel>& channels, uint32_t group) const;

    uint32_t seed_ = 0;
    double time_ = 0;
};

}  // namespace isle
