#pragma once
// The world's sound output on the real device: AudioOutput (what the game's
// sound manager asks for) over the AudioDevice. Install it in the world
// before the scene is built, keep it alive as long as the world, and call
// Update once a frame.

#include "platform/audio/AudioDevice.h"
#include "platform/core/AudioOutput.h"

namespace isle {

class DeviceAudio final : public AudioOutput {
public:
    explicit DeviceAudio(AudioDevice device) : device_(std::move(device)) {}

    std::unique_ptr<AudioSource> CreateSource() override;
    bool Preload(const AudioClip& clip) override { return device_.Preload(clip); }
    void Update() override { device_.Update(); }

    AudioDevice& device() { return device_; }

private:
    AudioDevice device_;
};

}  // namespace isle
