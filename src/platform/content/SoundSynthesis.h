#pragma once
// Building blocks for synthesising short sound effects: noise, envelopes,
// damped sine modes, RBJ biquad filters, sparse crackle, mixing, and the
// finishing pass (DC removal, click-free edges, normalising) that turns a
// signal into a 16-bit clip. Signals are plain vectors of doubles at the
// synthesiser's fixed rate; every random draw comes from a SeededRandom the
// caller passes, so a recipe is deterministic. Recipes are the game's
// (services/EffectSounds); nothing here knows what a footstep is.

#include <string>
#include <vector>

#include "platform/content/AudioClip.h"
#include "platform/content/SeededRandom.h"

namespace isle {

using Signal = std::vector<double>;

struct DampedMode {
    double frequency;  // Hz
    double amplitude;
    double decay;      // time constant, seconds
};

class SoundSynthesis {
public:
    explicit SoundSynthesis(int sampleRate) : rate_(sampleRate) {}
    int rate() const { return rate_; }

    // Samples in `seconds`, truncated.
    int Samples(double seconds) const { return int(seconds * rate_); }
    // `seconds` of zeros, rounded to the nearest sample.
    Signal Silence(double seconds) const;
    // Adds gain * src into dst from `atSeconds` on, growing dst when needed.
    void MixInto(Signal& dst, const Signal& src, double atSeconds = 0.0, double gain = 1.0) const;
    static Signal Noise(SeededRandom& random, int n);
    // Linear attack, an optional hold at 1, then an exponential decay with
    // time constant `decay` (all in seconds).
    Signal Envelope(int n, double attack, double decay, double hold = 0.0) const;
    static Signal Multiply(const Signal& a, const Signal& b);
    // A sum of exponentially damped sines; each mode's phase is drawn from
    // `phases` when there is one, else 0.
    Signal DampedModes(int n, const std::vector<DampedMode>& modes, SeededRandom* phases) const;
    Signal Lowpass(const Signal& x, double frequency, double q = 0.707) const;
    Signal Highpass(const Signal& x, double frequency, double q = 0.707) const;
    // Constant 0 dB peak gain.
    Signal Bandpass(const Signal& x, double frequency, double q) const;
    // Sparse random impulses (`density` a sample), each a tiny decaying noise
    // grain: grit, gravel, leaves.
    Signal Crackle(SeededRandom& random, int n, double density, double decay) const;
    // Removes DC, fades both ends so that the clip neither starts nor stops
    // with a click, and normalises its peak to `peak` (of full scale).
    Signal Finish(Signal x, double peak) const;
    // A mono 16-bit clip of the signal (clamped to full scale).
    AudioClip ToClip(std::string name, const Signal& x) const;

private:
    enum class FilterKind { Low, High, Band };
    Signal Filter(const Signal& x, FilterKind kind, double frequency, double q) const;

    int rate_;
};

}  // namespace isle
