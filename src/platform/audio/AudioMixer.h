#pragma once
// Internal to platform/audio: the shared state behind AudioDevice and its
// voices. Voices are ids into it, so a voice never dangles when the device
// goes first. Bookkeeping of which device source plays which voice's sound
// lives here; the device's own calls are behind SoundOutput.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace isle::detail {

class AudioMixer {
public:
    // Opens the output for `backend`; on failure logs one line and stays silent.
    explicit AudioMixer(AudioBackend backend);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool Audible() const { return device_ != nullptr; }
    // Opens the output of a SystemOnStart mixer (once; see AudioDevice::Start).
    void Start();

    uint32_t AddVoice(int maxOverlap, float volume, float pitch);
    void RemoveVoice(uint32_t voice);
    void SetVoiceVolume(uint32_t voice, float volume);
    void SetVoicePitch(uint32_t voice, float pitch);
    void PlayOneShot(uint32_t voice, const AudioClip& clip, float volumeScale);
    void StopVoice(uint32_t voice);
    int PlayingCount(uint32_t voice);

    // False while a SystemOnStart output waits for Start: ask again later.
    bool Preload(const AudioClip& clip);
    void SetMasterVolume(float volume);
    void Update();
    void Close();
    AudioStats Stats() const;
    void SetObserver(std::function<void(const AudioClip&, float)> observer) { observer_ = std::move(observer); }

private:
    struct DeviceState;  // the output, pooled sources, buffers

    struct Play {
        unsigned source;  // a device source name
        uint64_t order;   // start order, for stealing the oldest
        float scale;
        bool mono;        // of a one-channel clip
        // Seconds on the mixer's clock before which the sound cannot have
        // ended (its length at the pitch it started with): the frame's sweep
        // asks the device about it only after that. 0 asks every time.
        double quietBefore = 0;
    };
    struct Voice {
        int maxOverlap;
        float volume;
        float pitch;
        std::vector<Play> plays;  // oldest first
    };

    // Returns the sources of finished sounds to the pool. With `now`, the
    // sounds that cannot have ended by then are not asked about.
    void Reap(Voice& voice, double now = std::numeric_limits<double>::infinity());
    // A free source for `voice`, stealing if need be: one that already holds
    // `buffer`, else a new one while under the cap, else any; 0 when the
    // device has none at all.
    unsigned Acquire(Voice& voice, unsigned buffer);
    // Stops a sound and returns its source to the pool; Free only returns it.
    void Cut(Play& play);
    void Free(Play& play);
    // The device buffer for `clip`, uploading it on first use; 0 if it cannot be played.
    unsigned BufferFor(const AudioClip& clip);
    void ApplyGainAndPitch(const Play& play, const Voice& voice);

    void OpenOutput();

    std::unique_ptr<DeviceState> device_;
    bool startPending_ = false;  // SystemOnStart, not yet started
    float masterVolume_ = 1.0f;
    std::unordered_map<uint32_t, Voice> voices_;
    uint32_t nextVoice_ = 1;
    uint64_t nextOrder_ = 1;
    // The clock at the last frame's sweep. A sound's quiet time counts from
    // it, not from its start: a little early, which only asks sooner, and
    // no clock read per sound (a call into JavaScript in the browser).
    double sweptAt_ = 0;
    std::set<std::string, std::less<>> reportedClips_;  // bad clips already logged once
    std::function<void(const AudioClip&, float)> observer_;
    AudioStats stats_;
};

}  // namespace isle::detail
