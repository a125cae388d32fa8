/*
 * Each source remembers its volume and pitch and reports its one-shots to the SilentAudio that
 * made it, which must outlive the source.
 */
#include "platform/core/AudioOutput.h"

#include "platform/content/AudioClip.h"

namespace isle {
namespace {

class SilentSource : public AudioSource {
public:
    explicit SilentSource(SilentAudio& out) : out_(out) {}
    void SetVolume(float v) override { volume_ = v; }
    void SetPitch(float p) override { pitch_ = p; }
    void PlayOneShot(const AudioClip& clip) override { out_.Played({clip.name, volume_, pitch_}); }

private:
    SilentAudio& out_;
    float volume_ = 1;
    float pitch_ = 1;
};

}  // namespace

std::unique_ptr<AudioSource> SilentAudio::CreateSource() { return std::make_unique<SilentSource>(*this); }

void SilentAudio::Played(Play play) {
    ++played;
    plays.push_back(std::move(play));
    // The oldest goes first: the 4097th play drops the first, while played reads 4097.
    if (plays.size() > KEPT_PLAYS) plays.pop_front();
}

}  // namespace isle
