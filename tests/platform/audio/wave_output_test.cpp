// Plays through a real OpenAL Soft device whose output goes to a WAV file, then
// reads that file back: what the game asked for must be what was mixed.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace isle {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;  // the output rate, equal to the clips' so nothing is resampled

// OpenAL Soft reads its configuration once, when the first device opens, so the
// wave-writer config must be in place before any test runs.
struct WaveWriterConfig {
    fs::path dir = fs::temp_directory_path() / ("islefall-audio-" + std::to_string(getpid()));
    fs::path output = dir / "out.wav";

    WaveWriterConfig() {
        fs::create_directories(dir);
        fs::path conf = dir / "alsoft.conf";
        std::ofstream(conf) << "drivers = wave\nchannels = mono\nsample-type = int16\nfrequency = " << kRate
                            << "\ndither = false\noutput-limiter = false\n[wave]\nfile = " << output.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
    }
    ~WaveWriterConfig() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};
const WaveWriterConfig g_wave;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

AudioClip LoadEffect(const std::string& name) {
    auto clip = DecodeWav(ReadBytes("tests/fixtures/sounds/" + name + ".wav"), name);
    return clip ? *clip : AudioClip{};
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Pumps the device as a frame loop would until `voice` falls quiet (bounded, so
// a stuck source fails the test instead of hanging it).
void PlayOut(AudioDevice& device, const AudioVoice& voice) {
    for (int frame = 0; frame < 400 && voice.IsPlaying(); ++frame) {
        Wait(0.01);
        device.Update();
    }
    EXPECT_FALSE(voice.IsPlaying());
}

// Closes the device so the writer finalises its file, then decodes it.
std::vector<int16_t> Recording(AudioDevice& device) {
    device.Shutdown();
    auto clip = DecodeWav(ReadBytes(g_wave.output), "recording");
    EXPECT_TRUE(clip) << "the wave writer's file did not decode";
    if (!clip) return {};
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, kRate);
    return clip->samples;
}

struct Burst {
    size_t begin, end;  // sample range of one sound in the recording
    double rms;
};

// Splits a recording into the sounds it holds: runs of signal separated by at
// least 40 ms of (near) silence.
std::vector<Burst> Bursts(const std::vector<int16_t>& pcm) {
    std::vector<Burst> bursts;
    const size_t gap = kRate / 25;
    size_t i = 0;
    while (i < pcm.size()) {
        if (std::abs(pcm[i]) <= 16) {
            ++i;
            continue;
        }
        size_t begin = i, last = i;
        for (; i < pcm.size() && i - last < gap; ++i)
            if (std::abs(pcm[i]) > 16) last = i;
        double sum = 0;
        for (size_t k = begin; k <= last; ++k) sum += double(pcm[k]) * pcm[k];
        bursts.push_back({begin, last + 1, std::sqrt(sum / double(last + 1 - begin))});
    }
    return bursts;
}

// The best normalised correlation of `clip` against the recording near `at`.
double Correlation(const std::vector<int16_t>& pcm, size_t at, const std::vector<int16_t>& clip) {
    double best = 0;
    double clipEnergy = 0;
    for (int16_t s : clip) clipEnergy += double(s) * s;
    for (long lag = -64; lag <= 64; ++lag) {
        double dot = 0, energy = 0;
        for (size_t k = 0; k < clip.size(); ++k) {
            long j = long(at) + lag + long(k);
            if (j < 0 || j >= long(pcm.size())) continue;
            dot += double(pcm[size_t(j)]) * clip[k];
            energy += double(pcm[size_t(j)]) * pcm[size_t(j)];
        }
        if (energy > 0) best = std::max(best, dot / std::sqrt(energy * clipEnergy));
    }
    return best;
}

double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

class WaveOutput : public ::testing::Test {
protected:
    void SetUp() override {
        pop = LoadEffect("Pop1");
        treefall = LoadEffect("Treefall");
        ASSERT_FALSE(pop.samples.empty()) << "run from the source root";
        ASSERT_FALSE(treefall.samples.empty());
        device = AudioDevice::Open();
        ASSERT_TRUE(device.IsAudible()) << "the wave writer should always open";
    }

    ScopedLogCapture log{false};
    AudioClip pop, treefall;
    AudioDevice device;
};

TEST_F(WaveOutput, AOneShotReachesTheOutputAfterSilence) {
    AudioVoice voice = device.CreateVoice();
    Wait(0.15);  // let the writer emit some output with nothing playing
    voice.PlayOneShot(pop);
    EXPECT_TRUE(voice.IsPlaying());
    PlayOut(device, voice);
    Wait(0.05);
    std::vector<int16_t> pcm = Recording(device);

    std::vector<Burst> bursts = Bursts(pcm);
    ASSERT_EQ(bursts.size(), 1u);
    const Burst& b = bursts[0];
    EXPECT_GT(b.begin, size_t(kRate / 20)) << "no silence before the sound";
    // Exact zeros up to the clip's own fade-in (a few ms below the burst threshold).
    for (size_t i = 0; i + kRate / 200 < b.begin; ++i) ASSERT_EQ(pcm[i], 0) << "noise before the sound at " << i;
    // The very clip, at its own level: same shape, same loudness, same length.
    EXPECT_GT(Correlation(pcm, b.begin, pop.samples), 0.995);
    EXPECT_NEAR(b.rms / Rms(pop.samples), 1.0, 0.05);
    EXPECT_NEAR(double(b.end - b.begin), double(pop.samples.size()), pop.samples.size() * 0.1);
}

TEST_F(WaveOutput, VolumeAndPitchShapeWhatIsHeard) {
    AudioVoice voice = device.CreateVoice();
    voice.PlayOneShot(pop);
    PlayOut(device, voice);
    Wait(0.08);
    voice.SetVolume(0.5f);
    voice.PlayOneShot(pop);
    PlayOut(device, voice);
    Wait(0.08);
    voice.SetVolume(1.0f);
    voice.SetPitch(2.0f);
    voice.PlayOneShot(pop, 0.5f);
    PlayOut(device, voice);
    Wait(0.05);
    std::vector<Burst> bursts = Bursts(Recording(device));
    ASSERT_EQ(bursts.size(), 3u);
    auto length = [](const Burst& b) { return double(b.end - b.begin); };
    EXPECT_NEAR(bursts[1].rms / bursts[0].rms, 0.5, 0.02);
    EXPECT_NEAR(length(bursts[1]) / length(bursts[0]), 1.0, 0.03);
    // Twice the rate: half as long, and the scale halves it like the volume did.
    EXPECT_NEAR(length(bursts[2]) / length(bursts[0]), 0.5, 0.03);
    EXPECT_NEAR(bursts[2].rms / bursts[0].rms, 0.5, 0.02);
}

TEST_F(WaveOutput, AVolumeChangeReachesASoundAlreadyPlaying) {
    AudioVoice voice = device.CreateVoice();
    voice.PlayOneShot(treefall);
    Wait(0.2);
    voice.SetVolume(0.0f);
    Wait(0.8);
    EXPECT_TRUE(voice.IsPlaying()) << "muted, not stopped";
    std::vector<Burst> bursts = Bursts(Recording(device));
    ASSERT_FALSE(bursts.empty());
    // Heard until the change (about 0.2 s in), then silent for the next 0.8 s.
    EXPECT_GT(bursts[0].end - bursts[0].begin, size_t(kRate / 20));
    EXPECT_LT(bursts.back().end - bursts[0].begin, size_t(kRate * 6 / 10));
}

TEST_F(WaveOutput, OneShotsOverlapUpToTheVoiceCapThenTheOldestGoes) {
    AudioVoice voice = device.CreateVoice(2);
    voice.PlayOneShot(treefall);
    voice.PlayOneShot(treefall);
    EXPECT_EQ(voice.PlayingCount(), 2);
    EXPECT_EQ(device.Stats().stolen, 0u);
    voice.PlayOneShot(treefall);
    EXPECT_EQ(voice.PlayingCount(), 2);
    EXPECT_EQ(device.Stats().stolen, 1u);
    EXPECT_EQ(device.Stats().sourcesAllocated, 2);

    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(device.Stats().sourcesPlaying, 0);
}

TEST_F(WaveOutput, FinishedSourcesAreReusedAndClipsUploadedOnce) {
    AudioVoice a = device.CreateVoice();
    AudioVoice b = device.CreateVoice();
    a.PlayOneShot(pop);
    b.PlayOneShot(pop);
    EXPECT_EQ(device.Stats().sourcesPlaying, 2);
    PlayOut(device, a);
    PlayOut(device, b);
    EXPECT_EQ(device.Stats().sourcesPlaying, 0);
    a.PlayOneShot(pop);
    b.PlayOneShot(pop);
    AudioStats stats = device.Stats();
    EXPECT_EQ(stats.sourcesAllocated, 2) << "finished sources were not recycled";
    EXPECT_EQ(stats.buffers, 1);
    EXPECT_EQ(stats.oneShots, 4u);
    device.Preload(treefall);
    EXPECT_EQ(device.Stats().buffers, 2);
}

// The frame's sweep alone (no one asking whether a voice still plays) must
// hand back a finished sound's source, including a sound made faster while it
// played, which ends well before the length it started with.
TEST_F(WaveOutput, TheFrameSweepReturnsSourcesOfEndedSoundsEvenOnesSpedUp) {
    auto seconds = [](const AudioClip& c) { return double(c.samples.size()) / c.channels / c.sampleRate; };
    struct Case {
        const char* what;
        const AudioClip& clip;
        float pitchAfterStart;
    };
    for (const Case& c : {Case{"a sound played out", pop, 1.0f}, Case{"a sound sped up 4x", treefall, 4.0f}}) {
        AudioVoice voice = device.CreateVoice();
        voice.PlayOneShot(c.clip);
        ASSERT_EQ(device.Stats().sourcesPlaying, 1) << c.what;
        if (c.pitchAfterStart != 1.0f) voice.SetPitch(c.pitchAfterStart);
        // Sped up, it ends at a quarter of its length: the sweep must see that
        // long before the length it started with has passed.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration<double>(seconds(c.clip) * (c.pitchAfterStart == 1.0f ? 4.0 : 0.75));
        while (device.Stats().sourcesPlaying > 0 && std::chrono::steady_clock::now() < deadline) {
            Wait(0.01);
            device.Update();
        }
        EXPECT_EQ(device.Stats().sourcesPlaying, 0) << c.what;
    }
}

TEST_F(WaveOutput, EachClipKeepsASourceOfItsOwnAndOneTakenOverPlaysItsNewClip) {
    AudioVoice voice = device.CreateVoice();
    const AudioClip step = LoadEffect("Footstep_Stone1");
    const AudioClip* order[] = {&pop, &step, &pop};
    for (const AudioClip* clip : order) {
        voice.PlayOneShot(*clip);
        PlayOut(device, voice);
        Wait(0.08);
    }
    EXPECT_EQ(device.Stats().sourcesAllocated, 2) << "the second pop plays on the first one's source";

    // More short tones at once than the device has sources: every source then
    // holds a tone, and the pop after them must take one over.
    std::vector<AudioVoice> tones;
    for (int i = 0; i < 60; ++i) {
        AudioClip tone{.name = "tone" + std::to_string(i), .sampleRate = kRate, .channels = 1, .samples = {}};
        for (int k = 0; k < kRate / 40; ++k)
            tone.samples.push_back(int16_t(2000 * std::sin(2 * M_PI * (300 + 20 * i) * k / kRate)));
        tones.push_back(device.CreateVoice());
        tones.back().SetVolume(0.05f);
        tones.back().PlayOneShot(tone);
    }
    const int cap = device.Stats().sourcesAllocated;
    for (AudioVoice& tone : tones) PlayOut(device, tone);
    Wait(0.08);
    voice.PlayOneShot(pop);
    PlayOut(device, voice);
    EXPECT_EQ(device.Stats().sourcesAllocated, cap);
    Wait(0.05);

    std::vector<int16_t> pcm = Recording(device);
    std::vector<Burst> bursts = Bursts(pcm);
    ASSERT_GE(bursts.size(), 5u) << "three sounds, the tones, the pop";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GT(Correlation(pcm, bursts[i].begin, order[i]->samples), 0.99) << "sound " << i;
        EXPECT_NEAR(double(bursts[i].end - bursts[i].begin), double(order[i]->samples.size()),
                    order[i]->samples.size() * 0.1)
            << "sound " << i;
    }
    EXPECT_GT(Correlation(pcm, bursts.back().begin, pop.samples), 0.99) << "a tone's source played the pop";
}

TEST_F(WaveOutput, WhenEverySourceIsBusyTheOldestSoundAnywhereGoes) {
    std::vector<AudioVoice> voices;
    for (int i = 0; i < 60; ++i) {
        voices.push_back(device.CreateVoice());
        voices.back().PlayOneShot(treefall);
    }
    AudioStats stats = device.Stats();
    EXPECT_EQ(stats.sourcesPlaying, stats.sourcesAllocated);
    EXPECT_EQ(uint64_t(stats.sourcesAllocated) + stats.stolen, 60u);
    EXPECT_FALSE(voices.front().IsPlaying()) << "the first sound started should have been cut";
    EXPECT_TRUE(voices.back().IsPlaying());
    // Destroying voices cuts their sounds and frees their sources.
    voices.clear();
    EXPECT_EQ(device.Stats().sourcesPlaying, 0);
    EXPECT_EQ(device.Stats().voices, 0);
}

TEST_F(WaveOutput, OnlyOneDeviceAtATimeAndVoicesSurviveTheirDevice) {
    AudioDevice second = AudioDevice::Open();
    EXPECT_FALSE(second.IsAudible());
    EXPECT_TRUE(log.Contains("already open"));

    AudioVoice voice = device.CreateVoice();
    voice.PlayOneShot(treefall);
    device = AudioDevice::Open(AudioBackend::Null);  // the old device closes here
    voice.SetVolume(0.25f);
    voice.PlayOneShot(pop);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(voice.Volume(), 0.25f);

    // With the first one closed, a new device can open again.
    AudioDevice again = AudioDevice::Open();
    EXPECT_TRUE(again.IsAudible());
}

TEST_F(WaveOutput, AnOutputStartedLaterPlaysTheVoicesAndVolumeSetBefore) {
    device.Shutdown();
    AudioDevice later = AudioDevice::Open(AudioBackend::SystemOnStart);
    AudioVoice voice = later.CreateVoice();
    later.SetMasterVolume(0.5f);
    voice.PlayOneShot(pop);  // before the start: nothing to hear
    EXPECT_FALSE(later.IsAudible());
    EXPECT_FALSE(voice.IsPlaying());

    later.Start();
    ASSERT_TRUE(later.IsAudible());
    voice.PlayOneShot(pop);
    PlayOut(later, voice);
    Wait(0.05);
    std::vector<Burst> bursts = Bursts(Recording(later));
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].rms / Rms(pop.samples), 0.5, 0.03);

    // Once only: after Shutdown a start opens nothing.
    later.Start();
    EXPECT_FALSE(later.IsAudible());
}

TEST_F(WaveOutput, AnUnplayableClipIsReportedOnce) {
    AudioVoice voice = device.CreateVoice();
    AudioClip odd{.name = "Sounds/Odd", .sampleRate = kRate, .channels = 3, .samples = {1, 2, 3}};
    voice.PlayOneShot(odd);
    voice.PlayOneShot(odd);
    EXPECT_EQ(log.Count("\"Sounds/Odd\" cannot be played: 3 channels"), 1u);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(device.Stats().buffers, 0);
}

}  // namespace
}  // namespace isle
