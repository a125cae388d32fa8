/*
 * Gives each sound source its own device voice and forwards volume, pitch and one-shot calls to
 * it; compiled only when ISLEFALL_HAS_AUDIO is nonzero.
 */
#if ISLEFALL_HAS_AUDIO

#include "app/DeviceAudio.h"

namespace isle {
namespace {

class VoiceSource final : public AudioSource {
public:
    explicit VoiceSource(AudioVoice voice) : voice_(std::move(voice)) {}
    void SetVolume(float volume) override { voice_.SetVolume(volume); }
    void SetPitch(float pitch) override { voice_.SetPitch(pitch); }
    void PlayOneShot(const AudioClip& clip) override { voice_.PlayOneShot(clip); }

private:
    AudioVoice voice_;
};

}  // namespace

// The caller owns the source, and the voice inside it.
std::unique_ptr<AudioSource> DeviceAudio::CreateSource() {
    return std::make_unique<VoiceSource>(device_.CreateVoice());
}

}  // namespace isle

#endif  // ISLEFALL_HAS_AUDIO
