#pragma once
// What the game may ask of the sound hardware: logical sources with a volume
// and a pitch that play clips once, overlapping. The world holds one; the
// program installs the device-backed implementation, and everything else
// (headless runs, tests) gets the silent one, which still counts what it was
// asked to play so that tests can see it.

#include <deque>
#include <memory>
#include <string>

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
    // Readies a clip for playing so that its first play costs no more than
    // the next: false when the output cannot take it yet (ask again later).
    virtual bool Preload(const AudioClip&) { return true; }
    // Once a frame, to recycle what has finished playing.
    virtual void Update() {}
};

// The silent output. `plays` lists the latest one-shots with their settings,
// at most KEPT_PLAYS of them, and `played` counts them all: a headless game
// left running plays a thousand a round, and kept them all until it quit.
class SilentAudio : public AudioOutput {
public:
    struct Play {
        std::string clip;
        float volume;
        float pitch;
    };
    static constexpr size_t KEPT_PLAYS = 4096;
    std::deque<Play> plays;
    size_t played = 0;
    std::unique_ptr<AudioSource> CreateSource() override;
    void Played(Play play);
};

// A soft haptic tap where the device can give one; nothing elsewhere.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void SoftImpact() = 0;
};

}  // namespace isle
