#pragma once
// What the game may ask of the sound hardware: logical sources with a volume
// and a pitch that play clips once, overlapping. The world holds one; the
// program installs the device-backed implementation, and everything else
// (headless runs, tests) gets the silent one, which still counts what it was
// asked to play so that tests can see it.

#include <memory>
#include <string>
#include <vector>

namespace isle {

struct AudioClip;

class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    // Plays the clip once; sounds already playing on this source go on.
    virtual void PlayOneShot(const AudioClip& clip) = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;
    // Once a frame, to recycle what has finished playing.
    virtual void Update() {}
};

// The silent output. `plays` lists every one-shot with its settings.
class SilentAudio : public AudioOutput {
public:
    struct Play {
        std::string clip;
        float volume;
        float pitch;
    };
    std::vector<Play> plays;
    std::unique_ptr<AudioSource> CreateSource() override;
};

// A soft haptic tap where the device can give one; nothing elsewhere.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void SoftImpact() = 0;
};

}  // namespace isle
