#include "services/EffectSounds.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/content/SoundSynthesis.h"

namespace isle {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPeak = 0.79;  // about -2 dBFS of headroom after normalising

const SoundSynthesis kSynth(kEffectRate);
constexpr double kRate = kEffectRate;

// A bubble pop: a sine blip swept upwards with a fast decay, plus a faint octave.
Signal Pop(uint32_t seed) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    const int n = s.Samples(0.13);
    const double f0 = 380.0, f1 = 1250.0;
    Signal out(size_t(n), 0.0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        const double freq = f0 + (f1 - f0) * (1 - std::exp(-t / 0.025));
        phase += 2 * kPi * freq / kRate;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.035);
        out[i] = env * (std::sin(phase) + 0.18 * std::sin(2 * phase));
    }
    // The wet "plip" at the start: a tiny burst of band-passed noise.
    const int b = s.Samples(0.01);
    const Signal burst = s.Multiply(s.Bandpass(s.Noise(rng, b), 2500, 2.0), s.Envelope(b, 0.0005, 0.002));
    s.MixInto(out, burst, 0.0, 0.5);
    return s.Finish(out, kPeak);
}

// Axe into wood: a sharp bite, band-passed woody noise and low damped body modes.
Signal Axe(uint32_t seed, const std::vector<DampedMode>& modes, double thudCentre) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    const int n = s.Samples(0.26);
    const Signal bite = s.Multiply(s.Highpass(s.Noise(rng, n), 2500), s.Envelope(n, 0.0003, 0.004));
    const Signal wood = s.Multiply(s.Bandpass(s.Noise(rng, n), thudCentre, 1.6), s.Envelope(n, 0.001, 0.045));
    const Signal body = s.DampedModes(n, modes, &rng);
    Signal out(size_t(n), 0.0);
    s.MixInto(out, bite, 0.0, 0.9);
    s.MixInto(out, wood, 0.0, 6.0);
    s.MixInto(out, body, 0.0, 1.0);
    return s.Finish(out, kPeak);
}

// Pick on stone: a bright inharmonic ping with a gritty noise burst.
Signal Pickaxe(uint32_t seed, double base, double grit) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    const int n = s.Samples(0.34);
    // Ratios of a struck bar's bending modes, detuned a little per variant.
    // Upper partials nearly as loud as the first and decaying only a little
    // faster: that spread is what makes it ring like metal, not a tuned bell.
    const double ratios[] = {1.0, 1.46, 2.13, 2.87};
    std::vector<DampedMode> modes;
    for (int k = 0; k < 4; ++k) {
        const double freq = base * ratios[k] * rng.Uniform(0.985, 1.015);
        modes.push_back({freq, 1.0 - 0.12 * k, 0.08 / (1 + 0.25 * k)});
    }
    const Signal ping = s.DampedModes(n, modes, &rng);
    const Signal hit = s.Multiply(s.Highpass(s.Noise(rng, n), 3000), s.Envelope(n, 0.0002, 0.003));
    Signal chips = s.Bandpass(s.Crackle(rng, n, 0.02, 0.0006), 3500, 0.9);
    chips = s.Multiply(chips, s.Envelope(n, 0.001, 0.035));
    Signal out(size_t(n), 0.0);
    s.MixInto(out, ping, 0.0, 1.0);
    s.MixInto(out, hit, 0.0, 0.8);
    s.MixInto(out, chips, 0.0, grit);
    return s.Finish(out, kPeak);
}

// A tree going over: a slow creak, a crack, then a heavy thump with rustling leaves.
Signal Treefall(uint32_t seed) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    Signal out = s.Silence(1.85);

    // Creak: a stick-slip pulse train whose rate drifts slowly (a frequency-
    // modulated sawtooth), rung through two wooden resonances. It swells as
    // the trunk gives way.
    const double creakDuration = 0.95;
    const int n = s.Samples(creakDuration);
    Signal saw(size_t(n), 0.0);
    double phase = 0.0;
    const double wobble = rng.Uniform(0, 2 * kPi);
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        const double rate = 38 + 22 * t / creakDuration + 9 * std::sin(2 * kPi * 2.3 * t + wobble) +
                            4 * std::sin(2 * kPi * 5.1 * t);
        phase += rate / kRate;
        phase -= std::floor(phase);
        saw[i] = 2 * phase - 1 + 0.15 * rng.Uniform(-1, 1);
    }
    const Signal low = s.Bandpass(saw, 620, 7.0), high = s.Bandpass(saw, 1150, 9.0);
    Signal creak(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double swell = std::pow(std::min(1.0, (double(i) / n) * 1.6), 1.5) *
                             (0.7 + 0.3 * std::sin(2 * kPi * 3.1 * i / kRate));
        creak[i] = (low[i] + high[i]) * swell;
    }
    const int tail = s.Samples(0.02);  // the creak dies into the crack instead of stopping dead
    for (int i = 0; i < tail; ++i) creak[n - 1 - i] *= i / (0.02 * kRate);
    s.MixInto(out, creak, 0.05, 1.6);

    // Crack: a cluster of sharp broadband snaps over a few tens of milliseconds.
    const int cn = s.Samples(0.09);
    Signal crack(size_t(cn), 0.0);
    for (int k = 0; k < 7; ++k) {
        const int at = int(rng.Uniform(0, 0.05) * kRate);
        const Signal snap = s.Multiply(s.Highpass(s.Noise(rng, cn - at), 1200), s.Envelope(cn - at, 0.0002, 0.006));
        const double gain = rng.Uniform(0.5, 1.0);
        s.MixInto(crack, snap, at / kRate, gain);
    }
    s.MixInto(out, crack, 0.98, 1.1);

    // Thump: the trunk lands. A low mode whose pitch sags, plus low-passed noise for weight.
    const double thumpAt = 1.22;
    const int tn = s.Samples(0.6);
    Signal thump(size_t(tn), 0.0);
    phase = 0.0;
    for (int i = 0; i < tn; ++i) {
        const double t = i / kRate;
        const double freq = 48 + 30 * std::exp(-t / 0.06);
        phase += 2 * kPi * freq / kRate;
        thump[i] = std::exp(-t / 0.16) * std::sin(phase);
    }
    const Signal rumble = s.Multiply(s.Lowpass(s.Noise(rng, tn), 180), s.Envelope(tn, 0.002, 0.12));
    s.MixInto(out, thump, thumpAt, 1.5);
    s.MixInto(out, rumble, thumpAt, 2.0);

    // Leaves: high band-passed noise with a fluttering envelope, starting just
    // before the thump (the crown reaches the ground first) and settling after.
    const int ln = s.Samples(0.6);
    const Signal leaves = s.Bandpass(s.Noise(rng, ln), 4200, 0.8);
    SeededRandom flutter(seed + 1);
    double level = 0.0, target = 0.0;
    Signal shaped(size_t(ln), 0.0);
    for (int i = 0; i < ln; ++i) {
        if (i % 64 == 0) target = flutter.Uniform(0.2, 1.0);
        level += (target - level) * 0.01;
        const double t = i / kRate;
        shaped[i] = leaves[i] * level * std::min(1.0, t / 0.05) * std::exp(-t / 0.22);
    }
    s.MixInto(out, shaped, thumpAt - 0.06, 0.9);
    return s.Finish(out, kPeak);
}

// A hollow knock: a click and a few short resonant modes of a plank over air.
Signal FootstepWood(uint32_t seed) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    const int n = s.Samples(0.16);
    const double v = rng.Uniform(0.92, 1.08);
    const Signal body = s.DampedModes(n, {{210 * v, 1.0, 0.035}, {470 * v, 0.8, 0.025}, {930 * v, 0.5, 0.015}}, &rng);
    const Signal click = s.Multiply(s.Bandpass(s.Noise(rng, n), 1800, 1.2), s.Envelope(n, 0.0005, 0.004));
    Signal out(size_t(n), 0.0);
    s.MixInto(out, body, 0.0, 1.0);
    s.MixInto(out, click, 0.0, 2.0);
    return s.Finish(out, kPeak);
}

// A hard click with a little grit: very short high modes and sparse crackle.
Signal FootstepStone(uint32_t seed) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    const int n = s.Samples(0.12);
    const double v = rng.Uniform(0.93, 1.07);
    const Signal tick =
        s.DampedModes(n, {{2300 * v, 1.0, 0.006}, {3400 * v, 0.6, 0.004}, {1500 * v, 0.4, 0.008}}, &rng);
    const Signal snap = s.Multiply(s.Highpass(s.Noise(rng, n), 2000), s.Envelope(n, 0.0002, 0.0025));
    const Signal grit =
        s.Multiply(s.Bandpass(s.Crackle(rng, n, 0.015, 0.0005), 3000, 0.8), s.Envelope(n, 0.002, 0.025));
    Signal out(size_t(n), 0.0);
    s.MixInto(out, tick, 0.0, 0.8);
    s.MixInto(out, snap, 0.0, 1.0);
    s.MixInto(out, grit, 0.0, 1.4);
    return s.Finish(out, kPeak);
}

// A soft dry crunch: dense grains through a low-pass, with a slow attack.
Signal FootstepSand(uint32_t seed) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    const int n = s.Samples(0.19);
    const Signal grains = s.Crackle(rng, n, 0.12, 0.0008);
    const Signal crunch = s.Lowpass(s.Lowpass(grains, 1300 * rng.Uniform(0.9, 1.1)), 1600);
    return s.Finish(s.Multiply(crunch, s.Envelope(n, 0.03, 0.045, 0.02)), kPeak);
}

// Compressed snow: a squeak (stick-slip pulses rung through a narrow resonance) over a crunch.
Signal FootstepSnow(uint32_t seed) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    const int n = s.Samples(0.17);
    // The squeak: a pulse train whose rate glides, like packed crystals sliding.
    const int squeakN = s.Samples(0.09);
    Signal pulses(size_t(squeakN), 0.0);
    double phase = 0.0;
    const double f0 = rng.Uniform(620, 760);
    for (int i = 0; i < squeakN; ++i) {
        const double t = i / kRate;
        phase += (f0 + 260 * t / 0.09 + 40 * std::sin(2 * kPi * 31 * t)) / kRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            pulses[i] = 1.0;
        }
    }
    Signal squeak = s.Bandpass(s.Bandpass(pulses, 1450 * rng.Uniform(0.95, 1.05), 6.0), 1500, 3.0);
    squeak = s.Multiply(squeak, s.Envelope(squeakN, 0.012, 0.03, 0.03));
    Signal crunch = s.Bandpass(s.Crackle(rng, n, 0.09, 0.0006), 2600, 0.7);
    crunch = s.Multiply(crunch, s.Envelope(n, 0.008, 0.04, 0.02));
    Signal out(size_t(n), 0.0);
    s.MixInto(out, crunch, 0.0, 1.0);
    s.MixInto(out, squeak, 0.015, 6.0);
    return s.Finish(out, kPeak);
}

// A soft swish: high band-passed noise with a smooth swell and a light flutter.
Signal FootstepGrass(uint32_t seed) {
    const SoundSynthesis& s = kSynth;
    SeededRandom rng(seed);
    const int n = s.Samples(0.2);
    const Signal hiss = s.Highpass(s.Noise(rng, n), 1800);
    const Signal swish = s.Bandpass(hiss, 4200 * rng.Uniform(0.9, 1.1), 0.7);
    double level = 0.0, target = 0.0;
    Signal flutter(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        if (i % 96 == 0) target = rng.Uniform(0.4, 1.0);
        level += (target - level) * 0.02;
        flutter[i] = level;
    }
    return s.Finish(s.Multiply(s.Multiply(swish, s.Envelope(n, 0.04, 0.05, 0.03)), flutter), kPeak);
}

constexpr std::string_view kNames[] = {
    "Pop1",           "Axe1",           "Axe2",            "Pickaxe1",        "Pickaxe2",        "Pickaxe3",
    "Treefall",       "Footstep_Wood1", "Footstep_Wood2",  "Footstep_Wood3",  "Footstep_Stone1", "Footstep_Stone2",
    "Footstep_Stone3", "Footstep_Sand1", "Footstep_Sand2", "Footstep_Sand3",  "Footstep_Snow1",  "Footstep_Snow2",
    "Footstep_Snow3", "Footstep_Grass1", "Footstep_Grass2", "Footstep_Grass3"};

std::optional<Signal> Make(std::string_view name) {
    if (name == "Pop1") return Pop(101);
    if (name == "Axe1") return Axe(201, {{165, 1.0, 0.07}, {270, 0.7, 0.05}, {395, 0.4, 0.035}}, 900);
    if (name == "Axe2") return Axe(202, {{190, 1.0, 0.06}, {310, 0.6, 0.045}, {360, 0.35, 0.03}}, 1150);
    if (name == "Pickaxe1") return Pickaxe(301, 1350, 1.2);
    if (name == "Pickaxe2") return Pickaxe(302, 1180, 1.5);
    if (name == "Pickaxe3") return Pickaxe(303, 1520, 1.0);
    if (name == "Treefall") return Treefall(401);
    // Footsteps: three variants a ground, seeded 500 + 10 * ground + variant.
    constexpr std::string_view kStep = "Footstep_";
    if (!name.starts_with(kStep) || name.size() < kStep.size() + 2) return std::nullopt;
    const std::string_view ground = name.substr(kStep.size(), name.size() - kStep.size() - 1);
    const char variant = name.back();
    if (variant < '1' || variant > '3') return std::nullopt;
    using Recipe = Signal (*)(uint32_t);
    const std::pair<std::string_view, Recipe> grounds[] = {
        {"Wood", FootstepWood}, {"Stone", FootstepStone}, {"Sand", FootstepSand},
        {"Snow", FootstepSnow}, {"Grass", FootstepGrass}};
    for (uint32_t g = 0; g < std::size(grounds); ++g)
        if (grounds[g].first == ground) return grounds[g].second(500 + 10 * g + uint32_t(variant - '0'));
    return std::nullopt;
}

}  // namespace

std::span<const std::string_view> EffectSoundNames() { return kNames; }

std::optional<AudioClip> MakeEffectSound(std::string_view name) {
    auto signal = Make(name);
    if (!signal) return std::nullopt;
    return kSynth.ToClip(std::string(name), *signal);
}

}  // namespace isle
