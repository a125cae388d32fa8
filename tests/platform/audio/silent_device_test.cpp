// The game without sound: a machine whose audio device cannot be opened, and
// the null backend that headless runs use. Every call must be a harmless no-op.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace isle {
namespace {

// OpenAL Soft picks its drivers once per process: name one that does not exist,
// so the device fails to open here exactly as it does on a machine without a
// sound card.
struct NoDriver {
    NoDriver() {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        unsetenv("ALSOFT_CONF");
    }
};
const NoDriver g_noDriver;

AudioClip Blip() {
    return AudioClip{.name = "Sounds/Blip", .sampleRate = 22050, .channels = 1, .samples = std::vector<int16_t>(2205, 1000)};
}

// Everything the game does with sound, on whatever device it got.
void PlayAFewFrames(AudioDevice& device) {
    AudioClip clip = Blip();
    AudioVoice voice = device.CreateVoice(2);
    device.Preload(clip);
    device.SetMasterVolume(0.5f);
    for (int frame = 0; frame < 5; ++frame) {
        voice.PlayOneShot(clip, 0.8f);
        EXPECT_FALSE(voice.IsPlaying());
        device.Update();
    }
    voice.Stop();
    device.Shutdown();
    voice.PlayOneShot(clip);
    device.Update();
}

}  // namespace

TEST(SilentAudio, AMissingDeviceRunsSilentlyWithOneLine) {
    ScopedLogCapture log;
    AudioDevice device = AudioDevice::Open();
    EXPECT_FALSE(device.IsAudible());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("no output device")) << log.Lines()[0].text;

    PlayAFewFrames(device);
    AudioStats stats = device.Stats();
    EXPECT_EQ(stats.oneShots, 6u) << "plays still count while silent, after Shutdown too";
    EXPECT_EQ(stats.sourcesAllocated, 0);
    EXPECT_EQ(stats.buffers, 0);
    EXPECT_EQ(log.Lines().size(), 1u) << "silent calls must not log";
}

TEST(SilentAudio, TheNullBackendNeverTouchesADevice) {
    ScopedLogCapture log;
    AudioDevice device = AudioDevice::Open(AudioBackend::Null);
    EXPECT_FALSE(device.IsAudible());
    PlayAFewFrames(device);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

TEST(SilentAudio, ThePlayObserverSeesWhatTheGamePlayed) {
    AudioDevice device = AudioDevice::Open(AudioBackend::Null);
    std::vector<std::pair<std::string, float>> played;
    device.SetPlayObserver([&](const AudioClip& clip, float gain) { played.emplace_back(clip.name, gain); });
    AudioVoice voice = device.CreateVoice();
    voice.SetVolume(0.5f);
    voice.PlayOneShot(Blip(), 0.6f);
    voice.PlayOneShot(Blip(), -1.0f);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].first, "Sounds/Blip");
    EXPECT_FLOAT_EQ(played[0].second, 0.3f);
    EXPECT_FLOAT_EQ(played[1].second, 0.0f);
    device.SetPlayObserver({});
    voice.PlayOneShot(Blip());
    EXPECT_EQ(played.size(), 2u);
}

TEST(SilentAudio, VoiceSettingsClampAndRejectNonNumbers) {
    AudioDevice device = AudioDevice::Open(AudioBackend::Null);
    AudioVoice voice = device.CreateVoice();
    ScopedLogCapture log;
    struct Case {
        float volume, pitch;
        float wantVolume, wantPitch;
        size_t warnings;
    };
    const Case cases[] = {
        {0.25f, 1.5f, 0.25f, 1.5f, 0},
        {3.0f, 100.0f, 1.0f, 16.0f, 0},
        {-1.0f, 0.0f, 0.0f, 1.0f / 16.0f, 0},
        {0.5f, -2.0f, 0.5f, 1.0f / 16.0f, 0},
        {NAN, INFINITY, 0.5f, 1.0f / 16.0f, 2},  // keeps the previous row's values
    };
    for (const Case& c : cases) {
        size_t before = log.Lines().size();
        voice.SetVolume(c.volume);
        voice.SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(voice.Volume(), c.wantVolume) << c.volume;
        EXPECT_FLOAT_EQ(voice.Pitch(), c.wantPitch) << c.pitch;
        EXPECT_EQ(log.Lines().size() - before, c.warnings);
    }
    voice.PlayOneShot(Blip(), NAN);
    EXPECT_EQ(device.Stats().oneShots, 0u);
    EXPECT_TRUE(log.Contains("volume scale that is not a number"));
}

TEST(SilentAudio, VoicesAreMovableHandles) {
    AudioDevice device = AudioDevice::Open(AudioBackend::Null);
    AudioVoice a = device.CreateVoice();
    a.SetVolume(0.4f);
    AudioVoice b = std::move(a);
    EXPECT_FLOAT_EQ(b.Volume(), 0.4f);
    EXPECT_EQ(device.Stats().voices, 1);
    AudioVoice c = device.CreateVoice();
    EXPECT_EQ(device.Stats().voices, 2);
    c = std::move(b);  // c's own voice is released
    EXPECT_EQ(device.Stats().voices, 1);
    { AudioVoice gone = std::move(c); }
    EXPECT_EQ(device.Stats().voices, 0);
    AudioVoice unbound;
    unbound.PlayOneShot(Blip());  // a default voice belongs to no device
    EXPECT_EQ(device.Stats().oneShots, 0u);
}

}  // namespace isle
