#pragma once
// The sound output: one AudioDevice per process, and AudioVoice handles that
// the game's audio sources own. The device's own API (OpenAL natively, Web
// Audio in the browser) stays inside the .cpp files.
//
// Start: `auto audio = AudioDevice::Open();` then `auto voice = audio.CreateVoice();`,
// `voice.PlayOneShot(clip)`, and `audio.Update()` once a frame.
// Errors: if no output device can be opened the device logs one line and runs
// silently; a null device (AudioBackend::Null) is silent from the start, for
// headless runs. Silent devices accept every call and play nothing.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/content/AudioClip.h"

namespace isle {

namespace detail {
class AudioMixer;
}

enum class AudioBackend {
    System,         // the platform's default output device, or silence if there is none
    SystemOnStart,  // the same, opened only by AudioDevice::Start (silent until then)
    Null,           // never opens a device
};

// Counters for tests and the debug overlay.
struct AudioStats {
    int voices = 0;            // live AudioVoice handles
    int sourcesAllocated = 0;  // device sources created so far (they are reused, never freed early)
    int sourcesPlaying = 0;    // sources with a sound on them, as of the last call
    int buffers = 0;           // clips uploaded
    uint64_t oneShots = 0;     // PlayOneShot calls that reached the mixer (also counted when silent)
    uint64_t stolen = 0;       // sounds cut short to make room for a newer one
};

// A logical sound source: a volume, a pitch and the sounds it has started.
// Move-only handle. Destroying it (or calling Stop) cuts its sounds, like
// destroying the object it belongs to. A default-constructed voice, or one whose
// device has shut down, keeps its settings and ignores playback.
class AudioVoice {
public:
    AudioVoice() = default;
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;
    ~AudioVoice();

    // 0..1, applies to the sounds already playing too. Out-of-range values clamp.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Playback-rate factor (1 = as recorded), clamped to [1/16, 16]; applies to
    // the sounds already playing too.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }

    // Starts `clip` at Volume() x volumeScale without interrupting what this voice
    // is already playing. Past the voice's overlap cap the oldest of its sounds is
    // cut. The clip is uploaded on first use (see AudioDevice::Preload).
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void Stop();
    // True while one of this voice's sounds is still audible (as of this call).
    bool IsPlaying() const;
    int PlayingCount() const;

private:
    friend class AudioDevice;
    AudioVoice(std::weak_ptr<detail::AudioMixer> mixer, uint32_t id);
    void Release();

    std::weak_ptr<detail::AudioMixer> mixer_;
    uint32_t id_ = 0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

// Owns the output device, the uploaded clips and the pool of device sources
// that voices borrow. Move-only; closes everything in its destructor (or
// Shutdown). Voices may outlive it: they fall silent.
class AudioDevice {
public:
    // Opens the output. Only one device may be open at a time (OpenAL keeps one
    // current context per process); a second Open while one is live is silent.
    static AudioDevice Open(AudioBackend backend = AudioBackend::System);

    // No device at all (as after a move): silent, and its voices are unbound.
    AudioDevice() = default;
    AudioDevice(AudioDevice&&) noexcept;
    AudioDevice& operator=(AudioDevice&&) noexcept;
    ~AudioDevice();

    // False for the null backend, for a device that could not be opened, and
    // for SystemOnStart before Start.
    bool IsAudible() const;

    // Opens a SystemOnStart device's output; voices made before keep working.
    // A browser page starts it after its first frame: making the browser's
    // audio context can take longer than a frame, and no sound may play before
    // the person touches the page anyway. No-op for every other device, and
    // after the first call or Shutdown.
    void Start();

    // `maxOverlap` (1..16) caps how many of its sounds may play at once.
    AudioVoice CreateVoice(int maxOverlap = 4);

    // Uploads a clip now so its first play does not stall a frame. Optional.
    // False while the output waits for Start (nothing uploaded: ask again
    // after it); true once done, or when there is no output to upload to.
    bool Preload(const AudioClip& clip);

    // Scales every sound, 0..1 (the settings screen's sound switch).
    void SetMasterVolume(float volume);

    // Call once a frame: returns the sources of finished sounds to the pool.
    void Update();

    // Stops every sound and closes the device; later calls are silent no-ops.
    void Shutdown();

    AudioStats Stats() const;

    // Called for every accepted PlayOneShot with the clip and its gain (voice
    // volume x scale, before the master volume), audible or not: lets headless
    // tests see what the game played. Pass an empty function to remove it.
    void SetPlayObserver(std::function<void(const AudioClip& clip, float gain)> observer);

private:
    explicit AudioDevice(std::shared_ptr<detail::AudioMixer> mixer);
    std::shared_ptr<detail::AudioMixer> mixer_;
};

}  // namespace isle
