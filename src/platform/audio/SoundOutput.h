#pragma once
// Internal to platform/audio: the device layer under AudioMixer. One
// implementation is built per platform: OpenAL natively (SoundOutputOpenAl.cpp),
// Web Audio in the browser (SoundOutputWeb.cpp). The mixer decides which
// sound goes where; this layer only carries it out.
//
// Sources and buffers are nonzero names the output hands out; 0 means none.
// A source plays one sound at a time. Calls with a name the output did not
// hand out are ignored. Settings sent to a source hold for the sounds played
// on it later, so the mixer sends only what changes.

#include <memory>
#include <string>

#include "platform/content/AudioClip.h"

namespace isle::detail {

// Plenty for eight figures' steps, tools and pickups at once; well under the
// 256 mono sources OpenAL Soft offers, so other users of the device keep some.
inline constexpr int kMaxSources = 48;
// Lets a one-shot's volume scale boost past 1.
inline constexpr float kMaxGain = 4.0f;

class SoundOutput {
public:
    // The platform's default output, or null (after one log line saying why)
    // when there is none.
    static std::unique_ptr<SoundOutput> Open();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // A new source, or 0 when the device will make no more.
    unsigned NewSource();
    // The clip as a device buffer (its format already checked by the caller),
    // or 0 with `error` saying why.
    unsigned NewBuffer(const AudioClip& clip, std::string& error);

    // Settings of the source's next sounds and of the one it plays now.
    void SetGain(unsigned source, float gain);
    void SetPitch(unsigned source, float pitch);
    // The buffer the source's next Play plays; 0 lets go of the last one.
    void Bind(unsigned source, unsigned buffer);
    // Starts the bound buffer from its beginning. Empty, or why it could not.
    std::string Play(unsigned source);
    void Stop(unsigned source);
    // False once the sound has played to its end or been stopped.
    bool Playing(unsigned source);

    // Scales everything played, 0..1.
    void SetMasterGain(float gain);

private:
    struct State;  // the platform's own, defined with its calls
    explicit SoundOutput(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace isle::detail
