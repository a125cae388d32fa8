/*
 * Recipes chain these calls: generators make signals, which are multiplied, filtered and mixed,
 * then Finish levels the result and ToClip turns it into 16-bit samples. The object holds only the
 * sample rate, which converts seconds into sample counts and hertz into radians per sample. The
 * random generators advance the caller's SeededRandom, so the order of calls and the lengths asked
 * for shape later draws too. Finish belongs before ToClip, which clamps whatever exceeds full
 * scale instead of scaling it.
 */
#include "platform/content/SoundSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace isle {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFadeIn = 0.002;   // seconds: hides a step, keeps a transient
constexpr double kFadeOut = 0.008;
constexpr double kDcCutoff = 25.0;  // Hz

}  // namespace

Signal SoundSynthesis::Silence(double seconds) const {
    return Signal(size_t(std::nearbyint(seconds * rate_)), 0.0);
}

void SoundSynthesis::MixInto(Signal& dst, const Signal& src, double atSeconds, double gain) const {
    const size_t start = size_t(std::nearbyint(atSeconds * rate_));
    // A gap between the old end and the start is zero-filled: 50 samples placed at index 80 of a
    // 60-sample signal make it 130 long. The index is unsigned, so atSeconds must not be negative.
    if (start + src.size() > dst.size()) dst.resize(start + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

Signal SoundSynthesis::Noise(SeededRandom& random, int n) {
    Signal out(size_t(std::max(n, 0)));
    for (double& v : out) v = random.Uniform(-1.0, 1.0);
    return out;
}

Signal SoundSynthesis::Envelope(int n, double attack, double decay, double hold) const {
    // At least one sample, so that i / a never divides by zero. At 44100 Hz an attack of 0.001 s
    // gives a = 44: sample 22 is 0.5, and sample 44 is the first at 1.
    const int a = std::max(1, int(attack * rate_));
    const int h = int(hold * rate_);
    Signal out(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        if (i < a)
            out[i] = double(i) / a;
        else if (i < a + h)
            out[i] = 1.0;
        else
            out[i] = std::exp(-(i - a - h) / (decay * rate_));
    }
    return out;
}

Signal SoundSynthesis::Multiply(const Signal& a, const Signal& b) {
    Signal out(std::min(a.size(), b.size()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] * b[i];
    return out;
}

Signal SoundSynthesis::DampedModes(int n, const std::vector<DampedMode>& modes, SeededRandom* phases) const {
    Signal out(size_t(std::max(n, 0)), 0.0);
    for (const DampedMode& m : modes) {
        // One draw per mode, taken before its samples, so n does not change how far the generator
        // advances.
        const double phase = phases ? phases->Uniform(0.0, 2 * kPi) : 0.0;
        const double w = 2 * kPi * m.frequency / rate_;
        const double k = 1.0 / (m.decay * rate_);
        for (int i = 0; i < n; ++i) out[i] += m.amplitude * std::exp(-i * k) * std::sin(w * i + phase);
    }
    return out;
}

// The RBJ cookbook's biquads, in transposed direct form II.
Signal SoundSynthesis::Filter(const Signal& x, FilterKind kind, double frequency, double q) const {
    // The cutoff stops at 45% of the rate (19845 Hz at 44100), because past half the rate sin(w)
    // turns negative and the filter would grow without bound.
    const double w = 2 * kPi * std::min(frequency, rate_ * 0.45) / rate_;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case FilterKind::Low: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
        case FilterKind::High: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
        case FilterKind::Band: b0 = alpha, b1 = 0.0, b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    b0 /= a0, b1 /= a0, b2 /= a0;
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double z1 = 0, z2 = 0;
    Signal out(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double y = b0 * x[i] + z1;
        // z1 takes the previous sample's z2, so it must be updated first.
        z1 = b1 * x[i] - a1 * y + z2;
        z2 = b2 * x[i] - a2 * y;
        out[i] = y;
    }
    return out;
}

Signal SoundSynthesis::Lowpass(const Signal& x, double frequency, double q) const {
    return Filter(x, FilterKind::Low, frequency, q);
}
Signal SoundSynthesis::Highpass(const Signal& x, double frequency, double q) const {
    return Filter(x, FilterKind::High, frequency, q);
}
Signal SoundSynthesis::Bandpass(const Signal& x, double frequency, double q) const {
    return Filter(x, FilterKind::Band, frequency, q);
}

Signal SoundSynthesis::Crackle(SeededRandom& random, int n, double density, double decay) const {
    Signal out(size_t(std::max(n, 0)), 0.0);
    // Four time constants, after which a grain has faded to about 2% and can be cut off.
    const int grain = std::max(2, int(decay * rate_ * 4));
    for (int i = 0; i < n; ++i) {
        if (random.Random() >= density) continue;
        double amp = random.Uniform(0.3, 1.0);
        if (random.Random() >= 0.5) amp = -amp;
        const int length = std::min(grain, n - i);
        for (int j = 0; j < length; ++j)
            out[i + j] += amp * std::exp(-j / (decay * rate_)) * random.Uniform(-1.0, 1.0);
    }
    return out;
}

Signal SoundSynthesis::Finish(Signal x, double peak) const {
    // The filter changes both level and edges, so it runs before the fades, and the peak is
    // measured after both.
    x = Highpass(x, kDcCutoff);
    if (x.empty()) return x;
    const size_t n = x.size();
    const int fadeIn = std::max(1, int(kFadeIn * rate_));
    const int fadeOut = std::max(1, int(kFadeOut * rate_));
    for (size_t i = 0; i < std::min(size_t(fadeIn), n); ++i) x[i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / fadeIn);
    for (size_t i = 0; i < std::min(size_t(fadeOut), n); ++i)
        x[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / fadeOut);
    x.back() = 0.0;
    double highest = 0.0;
    for (double v : x) highest = std::max(highest, std::abs(v));
    // A silent signal stays silent instead of becoming 0 / 0.
    if (highest == 0.0) highest = 1.0;
    for (double& v : x) v = v * peak / highest;
    return x;
}

AudioClip SoundSynthesis::ToClip(std::string name, const Signal& x) const {
    AudioClip clip{.name = std::move(name), .sampleRate = rate_, .channels = 1, .samples = {}};
    clip.samples.reserve(x.size());
    // Clamping comes before the cast, since converting an out-of-range double to int16_t is
    // undefined.
    for (double v : x) clip.samples.push_back(int16_t(std::clamp(std::nearbyint(v * 32767), -32767.0, 32767.0)));
    return clip;
}

}  // namespace isle
