#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../flow/GameFixture.h"
#include "platform/content/AudioClip.h"
#include "services/EffectSounds.h"
#include "services/QVManager.h"
#include "services/SoundManager.h"

namespace isle::test {
namespace {

// What a clip sounds like, in numbers: its length, level, edges and where
// its energy sits in frequency and time.
struct SoundTraits {
    double seconds = 0, peak = 0, rms = 0, edge = 0;
    double centroid = 0, peakHz = 0;
    double low = 0, mid = 0, high = 0;  // shares below 500 Hz, 500 Hz-2 kHz, above
    double energyEnd = 0;               // seconds in at which 90% of the energy has passed
};

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j |= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t size = 2; size <= n; size *= 2) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(size));
        for (size_t start = 0; start < n; start += size) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < size / 2; ++k, w *= step) {
                const auto u = a[start + k], t = w * a[start + k + size / 2];
                a[start + k] = u + t;
                a[start + k + size / 2] = u - t;
            }
        }
    }
}

SoundTraits Analyse(const AudioClip& clip) {
    SoundTraits c;
    const size_t n = clip.samples.size();
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = clip.samples[i] / 32768.0;
    c.seconds = double(n) / clip.sampleRate;
    double energy = 0;
    for (double v : x) c.peak = std::max(c.peak, std::abs(v)), energy += v * v;
    c.rms = std::sqrt(energy / double(n));
    c.edge = std::max(std::abs(x.front()), std::abs(x.back()));
    double cumulative = 0;
    for (size_t i = 0; i < n; ++i) {
        cumulative += x[i] * x[i];
        if (cumulative >= 0.9 * energy) {
            c.energyEnd = double(i) / clip.sampleRate;
            break;
        }
    }
    // One Hann-windowed transform over the whole clip: these are short one-shots.
    size_t size = 1;
    while (size < n) size *= 2;
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < n; ++i) a[i] = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n - 1)));
    Fft(a);
    double total = 0, weighted = 0, best = 0;
    for (size_t k = 1; k < size / 2; ++k) {
        const double p = std::norm(a[k]), hz = double(k) * clip.sampleRate / double(size);
        total += p;
        weighted += hz * p;
        (hz < 500 ? c.low : hz < 2000 ? c.mid : c.high) += p;
        if (p > best) best = p, c.peakHz = hz;
    }
    c.centroid = weighted / total;
    c.low /= total, c.mid /= total, c.high /= total;
    return c;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

}  // namespace

// Every effect is a usable one-shot that sounds like what it names: a
// changed recipe that goes silent, clips, clicks, or turns a footstep on
// stone into a dull thud fails here.
TEST(EffectSounds, EachEffectLooksLikeWhatItNames) {
    struct Expect {
        const char* prefix;
        double minSeconds, maxSeconds;
        bool (*sound)(const SoundTraits&);
        const char* what;
    };
    const Expect table[] = {
        {"Pop", 0.1, 0.2, [](const SoundTraits& c) { return c.peakHz >= 400 && c.peakHz <= 1400 && c.mid > 0.5; },
         "a mid-band blip"},
        {"Axe", 0.2, 0.32, [](const SoundTraits& c) { return c.peakHz >= 130 && c.peakHz <= 420 && c.low > 0.35; },
         "a low woody thud"},
        {"Pickaxe", 0.25, 0.4,
         [](const SoundTraits& c) { return c.peakHz >= 1000 && c.peakHz <= 4500 && c.low < 0.1 && c.centroid > 1500; },
         "a bright ping"},
        {"Treefall", 1.5, 2.0, [](const SoundTraits& c) { return c.low > 0.3 && c.energyEnd > 1.2; },
         "a late heavy landing"},
        {"Footstep_Wood", 0.1, 0.2, [](const SoundTraits& c) { return c.peakHz < 1000 && c.low > 0.3; }, "hollow and low"},
        {"Footstep_Stone", 0.1, 0.2, [](const SoundTraits& c) { return c.centroid > 1800 && c.low < 0.15; },
         "hard and bright"},
        {"Footstep_Sand", 0.1, 0.2, [](const SoundTraits& c) { return c.centroid < 1500 && c.high < 0.2; },
         "soft, low-passed"},
        {"Footstep_Snow", 0.1, 0.2, [](const SoundTraits& c) { return c.peakHz >= 1200 && c.peakHz <= 1800; },
         "a squeak near 1.5 kHz"},
        {"Footstep_Grass", 0.1, 0.2, [](const SoundTraits& c) { return c.centroid > 2500 && c.high > 0.6; }, "airy"},
    };
    ASSERT_EQ(EffectSoundNames().size(), 22u);
    for (std::string_view name : EffectSoundNames()) {
        SCOPED_TRACE(std::string(name));
        auto clip = MakeEffectSound(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, kEffectRate);
        const SoundTraits c = Analyse(*clip);
        EXPECT_GE(c.peak, 0.5) << "too quiet";
        EXPECT_LE(c.peak, 0.9) << "no headroom";
        EXPECT_GT(c.rms, 0.03) << "mostly silence";
        EXPECT_LT(c.edge, 0.01) << "starts or ends with a click";
        auto expect = std::find_if(std::begin(table), std::end(table),
                                   [&](const Expect& e) { return name.starts_with(e.prefix); });
        ASSERT_NE(expect, std::end(table));
        EXPECT_GE(c.seconds, expect->minSeconds);
        EXPECT_LE(c.seconds, expect->maxSeconds);
        EXPECT_TRUE(expect->sound(c)) << "not " << expect->what << ": peak " << c.peakHz << " Hz, centroid "
                                      << c.centroid << " Hz, low " << c.low << ", mid " << c.mid << ", high "
                                      << c.high << ", 90% of energy by " << c.energyEnd << " s";
    }
}

TEST(EffectSounds, ANameAlwaysGivesTheSameSamplesAndVariantsDiffer) {
    for (const char* name : {"Pop1", "Treefall", "Footstep_Snow2"})
        EXPECT_EQ(MakeEffectSound(name)->samples, MakeEffectSound(name)->samples) << name;
    EXPECT_NE(MakeEffectSound("Footstep_Sand1")->samples, MakeEffectSound("Footstep_Sand2")->samples);
    EXPECT_NE(MakeEffectSound("Pickaxe1")->samples, MakeEffectSound("Pickaxe3")->samples);
    for (const char* unknown : {"Kazoo", "Footstep_Sand4", "Footstep_Sand", "Footstep_", "Footstep_Mud1", "pop1"})
        EXPECT_FALSE(MakeEffectSound(unknown)) << unknown;
}

// The stored IMA ADPCM recordings of three effects (the files the game
// shipped before it synthesised them): the synthesis still gives the same
// sound, up to the codec's small error, sample for sample.
TEST(EffectSounds, TheSynthesisMatchesTheStoredRecordings) {
    for (const char* name : {"Pop1", "Treefall", "Footstep_Stone1"}) {
        SCOPED_TRACE(name);
        auto stored = DecodeWav(ReadFile(std::string("tests/fixtures/sounds/") + name + ".wav"), name);
        ASSERT_TRUE(stored) << "run from the source root";
        auto made = MakeEffectSound(name);
        ASSERT_EQ(made->samples.size(), stored->samples.size());
        EXPECT_GT(Correlation(made->samples, stored->samples), 0.99);
    }
}

// Nothing is synthesised before the first frame is over; then one effect a
// frame, and one asked for before its turn is made when it is asked for.
TEST(EffectSounds, TheManagerMakesOneEffectAFrameAfterTheFirst) {
    GameFixture f(0, "assets");
    SoundManager& sound = *QVManager::instance->soundManager;
    EXPECT_EQ(sound.ClipCount(), 22u);
    EXPECT_EQ(sound.PendingCount(), 22u);
    f.Frames(1);
    EXPECT_EQ(sound.PendingCount(), 22u) << "the first frame made an effect";
    f.Frames(3);
    EXPECT_EQ(sound.PendingCount(), 19u);
    sound.PlayEffect("Footstep_Grass3", 1, 1);
    EXPECT_EQ(sound.PendingCount(), 18u);
    ASSERT_EQ(f.world.silentAudio().plays.size(), 1u);
    EXPECT_EQ(f.world.silentAudio().plays[0].clip, "Footstep_Grass3");
    f.Frames(30);
    EXPECT_EQ(sound.PendingCount(), 0u);
    EXPECT_EQ(sound.ClipCount(), 22u);
}

// Every effect is handed to the output to upload once, one a frame, and not
// before the output can take it (a page opens its sound after the first
// picture): a round's plays then never pay for an upload.
TEST(EffectSounds, TheManagerUploadsEachEffectOnceTheOutputIsOpen) {
    struct Output final : SilentAudio {
        bool open = false;
        std::vector<std::string> uploaded;
        bool Preload(const AudioClip& clip) override {
            if (open) uploaded.push_back(clip.name);
            return open;
        }
    } output;
    GameFixture f(0, "assets");
    f.world.SetAudio(&output);
    SoundManager& sound = *QVManager::instance->soundManager;
    f.Frames(10);
    EXPECT_TRUE(output.uploaded.empty());
    output.open = true;
    f.Frames(1);
    EXPECT_EQ(output.uploaded.size(), 1u) << "more than one upload in a frame";
    f.Frames(60);
    ASSERT_EQ(sound.PendingCount(), 0u);
    std::vector<std::string> names = output.uploaded;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "an effect uploaded twice";
    EXPECT_EQ(names.size(), sound.ClipCount());
    f.world.SetAudio(nullptr);
}

}  // namespace isle::test
