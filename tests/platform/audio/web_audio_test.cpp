// The page's sound output over a stand-in for the browser's Web Audio
// (fake-web-audio.js): how loud each sound reaches the speakers, that the
// browser's report of a sound's end frees its source, what a sound's start
// leaves to be made between frames, pitch, the unlock on the first touch, and
// a browser without Web Audio.

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

EM_JS(void, fake_reset, (), { fakeWebAudio.reset(); });
EM_JS(void, fake_start_suspended, (int resumeAllowed), {
    fakeWebAudio.startState = 'suspended';
    fakeWebAudio.resumeAllowed = !!resumeAllowed;
});
EM_JS(void, fake_allow_resume, (), { fakeWebAudio.resumeAllowed = true; });
EM_JS(void, fake_remove_web_audio, (), { delete globalThis.AudioContext; });
EM_JS(int, fake_sounds, (), { return fakeWebAudio.ctx.sounds.length; });
EM_JS(int, fake_made, (), { return fakeWebAudio.made; });
EM_JS(double, fake_level, (int sound), { return fakeWebAudio.level(fakeWebAudio.ctx.sounds[sound]); });
EM_JS(double, fake_rate, (int sound), { return fakeWebAudio.ctx.sounds[sound].playbackRate.value; });
EM_JS(int, fake_stopped, (int sound), { return fakeWebAudio.ctx.sounds[sound].stopped ? 1 : 0; });
EM_JS(int, fake_channels, (int sound), { return fakeWebAudio.ctx.sounds[sound].buffer.numberOfChannels; });
EM_JS(double, fake_sample, (int sound, int channel, int frame), {
    return fakeWebAudio.ctx.sounds[sound].buffer.getChannelData(channel)[frame];
});
// What the browser does once a sound has played out, or a while after its stop.
EM_JS(void, fake_end, (int sound), {
    var node = fakeWebAudio.ctx.sounds[sound];
    if (node.onended) node.onended({target: node});
});
EM_JS(void, fake_dispatch, (const char* type), { fakeWebAudio.dispatch(UTF8ToString(type)); });
EM_JS(int, fake_resumes, (), { return fakeWebAudio.resumes; });
EM_JS(int, fake_listening, (), { return fakeWebAudio.listening(); });
EM_JS(int, fake_running, (), { return fakeWebAudio.ctx.state === 'running' ? 1 : 0; });

namespace isle {
namespace {

AudioClip Clip(int channels, std::vector<int16_t> samples, std::string name = "Sounds/Blip") {
    return AudioClip{.name = std::move(name), .sampleRate = 22050, .channels = channels, .samples = std::move(samples)};
}

struct WebAudio : ::testing::Test {
    WebAudio() { fake_reset(); }
};

TEST_F(WebAudio, SoundsReachTheSpeakersAsLoudAsTheyAlwaysDid) {
    // A mono sound carries an equal-power panner's centre level, sqrt(1/2);
    // a stereo one plays as it is. Gains past 1 are allowed up to 4.
    struct Case {
        int channels;
        float volume, scale, master;
        double level;
    };
    const double centre = std::sqrt(0.5);
    const Case cases[] = {
        {1, 1.0f, 1.0f, 1.0f, centre},        {2, 1.0f, 1.0f, 1.0f, 1.0},
        {1, 0.5f, 0.8f, 0.25f, 0.1 * centre}, {2, 0.5f, 0.8f, 0.25f, 0.1},
        {1, 1.0f, 6.0f, 1.0f, 4.0 * centre},  {2, 0.0f, 1.0f, 1.0f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, volume " + std::to_string(c.volume) + " x " +
                     std::to_string(c.scale) + ", master " + std::to_string(c.master));
        AudioDevice device = AudioDevice::Open();
        ASSERT_TRUE(device.IsAudible());
        device.SetMasterVolume(c.master);
        AudioVoice voice = device.CreateVoice();
        voice.SetVolume(c.volume);
        voice.PlayOneShot(Clip(c.channels, {16384, -32768, 32767, 0}), c.scale);
        ASSERT_EQ(fake_sounds(), 1);
        EXPECT_NEAR(fake_level(0), c.level, 1e-6);
        // 1/32768 a step, stereo split into its two channels.
        ASSERT_EQ(fake_channels(0), c.channels);
        if (c.channels == 1) {
            EXPECT_EQ(fake_sample(0, 0, 0), 0.5);
            EXPECT_EQ(fake_sample(0, 0, 1), -1.0);
            EXPECT_EQ(fake_sample(0, 0, 2), 32767.0 / 32768.0);
        } else {
            EXPECT_EQ(fake_sample(0, 0, 0), 0.5);
            EXPECT_EQ(fake_sample(0, 1, 0), -1.0);
            EXPECT_EQ(fake_sample(0, 0, 1), 32767.0 / 32768.0);
            EXPECT_EQ(fake_sample(0, 1, 1), 0.0);
        }
    }
}

TEST_F(WebAudio, TheBrowsersReportOfASoundsEndFreesItsSource) {
    AudioDevice device = AudioDevice::Open();
    AudioVoice voice = device.CreateVoice(4);
    AudioClip clip = Clip(1, std::vector<int16_t>(2205, 1000));
    for (int i = 0; i < 3; ++i) voice.PlayOneShot(clip);
    EXPECT_EQ(voice.PlayingCount(), 3);
    fake_end(1);
    EXPECT_EQ(voice.PlayingCount(), 2);
    fake_end(0);
    fake_end(2);
    EXPECT_EQ(voice.PlayingCount(), 0);
    EXPECT_EQ(device.Stats().sourcesPlaying, 0);
    // The freed sources serve the next sounds.
    for (int i = 0; i < 3; ++i) voice.PlayOneShot(clip);
    EXPECT_EQ(voice.PlayingCount(), 3);
    EXPECT_EQ(device.Stats().sourcesAllocated, 3);
    EXPECT_EQ(fake_sounds(), 6);
}

TEST_F(WebAudio, AStartTakesABufferSourceMadeAheadAndItsEndMakesTheNext) {
    AudioDevice device = AudioDevice::Open();
    AudioVoice voice = device.CreateVoice(2);
    AudioClip clip = Clip(1, std::vector<int16_t>(2205, 1000));
    const int ahead = fake_made();
    EXPECT_GT(ahead, 0);
    voice.PlayOneShot(clip);
    voice.PlayOneShot(clip);
    EXPECT_EQ(fake_made(), ahead);
    fake_end(0);
    EXPECT_EQ(fake_made(), ahead + 1);
    voice.PlayOneShot(clip);  // on the source freed just now
    EXPECT_EQ(fake_made(), ahead + 1);
    EXPECT_EQ(fake_sounds(), 3);
    // A sound cut to make room: its source plays again before the browser
    // reports the cut sound's end, so this start makes its own.
    voice.PlayOneShot(clip);
    EXPECT_EQ(fake_made(), ahead + 2);
    // The cut one's late end makes the next one for the source it left.
    fake_end(1);
    EXPECT_EQ(fake_made(), ahead + 3);
    EXPECT_EQ(voice.PlayingCount(), 2);
}

TEST_F(WebAudio, TheLateEndOfACutSoundLeavesTheSoundAfterItPlaying) {
    // The browser reports a stopped sound's end some time after the stop, by
    // when its source may already play the next one.
    AudioDevice device = AudioDevice::Open();
    AudioVoice voice = device.CreateVoice(1);
    AudioClip clip = Clip(2, std::vector<int16_t>(4410, 1000));
    voice.PlayOneShot(clip);
    voice.PlayOneShot(clip);  // over the cap: the first is cut
    ASSERT_EQ(fake_sounds(), 2);
    EXPECT_TRUE(fake_stopped(0));
    EXPECT_EQ(device.Stats().stolen, 1u);
    fake_end(0);
    EXPECT_EQ(voice.PlayingCount(), 1);
    fake_end(1);
    EXPECT_EQ(voice.PlayingCount(), 0);

    voice.PlayOneShot(clip);
    voice.Stop();
    EXPECT_TRUE(fake_stopped(2));
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(WebAudio, PitchReachesTheSoundPlayingAndTheNextOnes) {
    AudioDevice device = AudioDevice::Open();
    AudioVoice voice = device.CreateVoice(2);
    AudioClip clip = Clip(1, std::vector<int16_t>(2205, 1000));
    voice.SetPitch(2.0f);
    voice.PlayOneShot(clip);
    EXPECT_EQ(fake_rate(0), 2.0);
    voice.SetPitch(0.5f);
    EXPECT_EQ(fake_rate(0), 0.5);
    voice.PlayOneShot(clip);
    EXPECT_EQ(fake_rate(1), 0.5);
    fake_end(0);
    fake_end(1);
    voice.SetPitch(1.0f);
    voice.PlayOneShot(clip);
    EXPECT_EQ(fake_rate(2), 1.0);
}

TEST_F(WebAudio, ASuspendedPageResumesOnTheFirstTouchClickOrKeyThatTheBrowserAllows) {
    fake_start_suspended(false);
    AudioDevice device = AudioDevice::Open(AudioBackend::SystemOnStart);
    EXPECT_FALSE(device.IsAudible());
    device.Start();
    ASSERT_TRUE(device.IsAudible());
    EXPECT_FALSE(fake_running());
    // Some phone browsers refuse until the end of a touch: every kind tries.
    fake_dispatch("touchstart");
    EXPECT_EQ(fake_resumes(), 1);
    EXPECT_FALSE(fake_running());
    fake_allow_resume();
    fake_dispatch("touchend");
    EXPECT_EQ(fake_resumes(), 2);
    EXPECT_TRUE(fake_running());
    // Running: the next event lets go of every listener.
    fake_dispatch("click");
    EXPECT_EQ(fake_listening(), 0);
    fake_dispatch("keydown");
    EXPECT_EQ(fake_resumes(), 2);
}

TEST_F(WebAudio, ABrowserWithoutWebAudioRunsSilentlyWithOneLine) {
    fake_remove_web_audio();
    ScopedLogCapture log;
    AudioDevice device = AudioDevice::Open();
    EXPECT_FALSE(device.IsAudible());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("no Web Audio")) << log.Lines()[0].text;
    AudioVoice voice = device.CreateVoice();
    voice.PlayOneShot(Clip(1, {1, 2, 3}));
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(device.Stats().oneShots, 1u);
}

}  // namespace
}  // namespace isle
