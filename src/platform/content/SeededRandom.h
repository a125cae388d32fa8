#pragma once
// A Mersenne Twister (MT19937) seeded from one integer the way Python's
// random.Random(seed) seeds it, with its random() and uniform(a, b). The
// sound synthesis draws its noise from this generator so that a recipe
// written against it once (the effects were first made by a Python script)
// still gives the very same samples: same seed, same sound, on every platform.
// Not for gameplay randomness: World::random() is that.

#include <array>
#include <cstdint>

namespace isle {

class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed);

    uint32_t NextU32();
    // Uniform in [0, 1) with 53 random bits.
    double Random();
    // a + (b - a) * Random(): within [a, b].
    double Uniform(double a, double b) { return a + (b - a) * Random(); }

private:
    static constexpr int kN = 624;
    std::array<uint32_t, kN> mt_{};
    int index_ = kN;
};

}  // namespace isle
