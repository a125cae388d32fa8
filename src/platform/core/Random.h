#pragma once
// The one seedable random generator of a world (PCG32). It is ours rather
// than <random>'s distributions because those differ between standard
// libraries, and a seeded round must replay identically natively and on the web.

#include <cstdint>

namespace isle {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed) {
        state_ = 0;
        Next();
        state_ += seed;
        Next();
    }

    uint32_t Next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        auto rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive
    // when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        auto span = uint32_t(int64_t(maxExclusive) - minInclusive);
        // Rejection sampling removes the modulo bias.
        uint32_t limit = uint32_t(-span) % span;
        uint32_t r;
        do r = Next();
        while (r < limit);
        return int(int64_t(minInclusive) + r % span);
    }

    // Uniform float in the closed range [a, b].
    float Range(float a, float b) { return a + (b - a) * Value(); }

    // Uniform float in [0, 1], both ends included.
    float Value() { return float(double(Next()) / 4294967295.0); }

private:
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;
    uint64_t state_ = 0;
};

}  // namespace isle
