/*
 * Forwards device and voice calls to one shared mixer, which does the actual playback. The device
 * holds the mixer by shared_ptr, while each voice keeps a weak_ptr and an id and locks the pointer
 * for every call. A voice that outlives the device therefore finds no mixer and does nothing.
 * Volume and pitch are also kept in the voice, so they stay readable without a mixer.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace isle {
namespace {

constexpr float kMinPitch = 1.0f / 16.0f;
constexpr float kMaxPitch = 16.0f;

// A setting that is not a number is a caller's bug: say so once per call and keep the old value.
bool Finite(float value, const char* what) {
    if (std::isfinite(value)) return true;
    log::Warn(std::string("audio: ") + what + " is not a number; keeping the previous value");
    return false;
}

}  // namespace

// ------------------------------------------------------------------ AudioVoice

AudioVoice::AudioVoice(std::weak_ptr<detail::AudioMixer> mixer, uint32_t id) : mixer_(std::move(mixer)), id_(id) {}

AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : mixer_(std::move(other.mixer_)), id_(other.id_), volume_(other.volume_), pitch_(other.pitch_) {
    // The source must end up unbound, or its destructor would remove the voice this handle now
    // owns.
    other.mixer_.reset();
    other.id_ = 0;
}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    if (this != &other) {
        // Drops the voice held so far, cutting its sounds; once id_ is overwritten, nothing could
        // remove it from the mixer.
        Release();
        mixer_ = std::move(other.mixer_);
        id_ = other.id_;
        volume_ = other.volume_;
        pitch_ = other.pitch_;
        other.mixer_.reset();
        other.id_ = 0;
    }
    return *this;
}

AudioVoice::~AudioVoice() { Release(); }

void AudioVoice::Release() {
    if (auto mixer = mixer_.lock()) mixer->RemoveVoice(id_);
    mixer_.reset();
    id_ = 0;
}

void AudioVoice::SetVolume(float volume) {
    if (!Finite(volume, "voice volume")) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (auto mixer = mixer_.lock()) mixer->SetVoiceVolume(id_, volume_);
}

void AudioVoice::SetPitch(float pitch) {
    if (!Finite(pitch, "voice pitch")) return;
    // The lower bound keeps pitch above zero, as the mixer divides a clip's length by it: 0
    // becomes 1/16.
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (auto mixer = mixer_.lock()) mixer->SetVoicePitch(id_, pitch_);
}

void AudioVoice::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (auto mixer = mixer_.lock()) mixer->PlayOneShot(id_, clip, volumeScale);
}

void AudioVoice::Stop() {
    if (auto mixer = mixer_.lock()) mixer->StopVoice(id_);
}

bool AudioVoice::IsPlaying() const { return PlayingCount() > 0; }

int AudioVoice::PlayingCount() const {
    auto mixer = mixer_.lock();
    // The mixer first drops sounds that have ended, so even this const call can return sources to
    // its pool.
    return mixer ? mixer->PlayingCount(id_) : 0;
}

// ------------------------------------------------------------------ AudioDevice

AudioDevice::AudioDevice(std::shared_ptr<detail::AudioMixer> mixer) : mixer_(std::move(mixer)) {}
AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;
AudioDevice::~AudioDevice() = default;

AudioDevice AudioDevice::Open(AudioBackend backend) {
    return AudioDevice(std::make_shared<detail::AudioMixer>(backend));
}

bool AudioDevice::IsAudible() const { return mixer_ && mixer_->Audible(); }

void AudioDevice::Start() {
    if (mixer_) mixer_->Start();
}

AudioVoice AudioDevice::CreateVoice(int maxOverlap) {
    if (!mixer_) return {};
    // The two 1.0f values match the handle's default volume_ and pitch_, so both sides start in
    // agreement.
    return AudioVoice(mixer_, mixer_->AddVoice(maxOverlap, 1.0f, 1.0f));
}

// Without a mixer this reports true, so a caller that retries until success does not wait forever.
bool AudioDevice::Preload(const AudioClip& clip) { return !mixer_ || mixer_->Preload(clip); }

void AudioDevice::SetMasterVolume(float volume) {
    if (mixer_ && Finite(volume, "master volume")) mixer_->SetMasterVolume(volume);
}

void AudioDevice::Update() {
    if (mixer_) mixer_->Update();
}

void AudioDevice::Shutdown() {
    // Only the output closes. The mixer stays, so voices remain registered and one-shots are still
    // counted and observed.
    if (mixer_) mixer_->Close();
}

AudioStats AudioDevice::Stats() const { return mixer_ ? mixer_->Stats() : AudioStats{}; }

void AudioDevice::SetPlayObserver(std::function<void(const AudioClip& clip, float gain)> observer) {
    if (mixer_) mixer_->SetObserver(std::move(observer));
}

}  // namespace isle
