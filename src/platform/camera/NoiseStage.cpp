/*
 * Sums gradient noise over channels and axes along one shared time that only Advance moves;
 * reading an offset changes nothing, so it can be repeated within a frame.
 */
#include "platform/camera/NoiseStage.h"

#include <cmath>

namespace isle {

namespace {
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
}  // namespace

float NoiseStage::Perlin(double x, uint32_t seed) {
    double cell = std::floor(x);
    float f = float(x - cell);
    // Goes through int64_t because converting a negative double straight to unsigned is undefined.
    auto i = uint32_t(int64_t(cell));
    auto gradient = [seed](uint32_t n) { return float(Hash(n ^ Hash(seed))) / 2147483648.0f - 1.0f; };
    float u = f * f * f * (f * (f * 6 - 15) + 10);
    float a = gradient(i) * f;
    float b = gradient(i + 1) * (f - 1);
    // The 2 restores full range: gradients 1 and -1 at f = 0.5 give a = b = 0.5, hence 1.
    return 2 * (a + (b - a) * u);
}

void NoiseStage::Advance(float dt) {
    if (dt > 0) time_ += double(dt) * double(frequencyGain);
}

glm::vec3 NoiseStage::Sample(const std::vector<NoiseChannel>& channels, uint32_t group) const {
    glm::vec3 out(0);
    if (amplitudeGain == 0) return out;
    for (size_t c = 0; c < channels.size(); ++c)
        for (int axis = 0; axis < 3; ++axis) {
            // Six numbers per channel keep the axes apart: channel 0 uses 1 to 3 for position and
            // 4 to 6 for rotation, channel 1 starts at 7.
            uint32_t key = Hash(seed_ + 0x9e3779b9U * (uint32_t(c) * 6 + group * 3 + uint32_t(axis) + 1));
            // A different stretch of the noise line per axis and channel.
            double start = double(key % 100000u) * 0.61803398875;
            float n = Perlin(time_ * double(channels[c].frequency[axis]) + start, key);
            out[axis] += channels[c].amplitude[axis] * n;
        }
    return out * amplitudeGain;
}

}  // namespace isle
