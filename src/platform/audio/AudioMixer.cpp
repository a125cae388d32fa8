#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <iterator>

#include "platform/audio/SoundOutput.h"
#include "platform/core/Log.h"

namespace isle::detail {
namespace {

// OpenAL has one current context per process, so only one mixer may own an
// output; the page keeps to the same rule.
bool g_outputInUse = false;

#ifdef __EMSCRIPTEN__
// The page's sounds have always been as loud as through an equal-power panner
// at the listener's own position, which passes each channel sqrt(1/2) of a
// mono sound. Web Audio spreads a mono buffer onto both speakers at full
// level, so a mono sound's gain carries that factor.
constexpr float kMonoCentreGain = 0.70710678f;
#endif

// A gain or pitch a source cannot have: its first setting always goes through.
constexpr float kUnset = -1.0f;

// The clock a sound's length is counted on: the device plays in real time.
double ClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string BufferKey(const AudioClip& clip) {
    return clip.name + '|' + std::to_string(clip.sampleRate) + '|' + std::to_string(clip.channels) + '|' +
           std::to_string(clip.samples.size());
}

// Why a clip cannot be uploaded, or empty.
std::string ClipFault(const AudioClip& clip) {
    if (clip.channels != 1 && clip.channels != 2) return std::to_string(clip.channels) + " channels";
    if (clip.sampleRate <= 0) return "sample rate " + std::to_string(clip.sampleRate);
    if (clip.samples.empty()) return "no samples";
    if (clip.samples.size() % size_t(clip.channels) != 0) return "a partial frame";
    if (clip.samples.size() > size_t(INT_MAX / 2)) return "too long";
    return {};
}

}  // namespace

struct AudioMixer::DeviceState {
    // What a device source was last given. A gain or pitch sent is a trip
    // through JavaScript in the browser and a call under the device's lock
    // natively, so settings that would not change are not sent again.
    struct Settings {
        unsigned buffer = 0;
        float gain = kUnset;
        float pitch = kUnset;
    };

    std::unique_ptr<SoundOutput> output;
    std::vector<unsigned> freeSources;
    std::unordered_map<unsigned, Settings> settings;  // every allocated source's
    int allocated = 0;
    int cap = kMaxSources;  // lowered if the device refuses to make more
    std::unordered_map<std::string, unsigned> buffers;
};

AudioMixer::AudioMixer(AudioBackend backend) {
    startPending_ = backend == AudioBackend::SystemOnStart;
    if (backend == AudioBackend::System) OpenOutput();
}

void AudioMixer::Start() {
    if (!startPending_) return;
    startPending_ = false;
    OpenOutput();
}

void AudioMixer::OpenOutput() {
    if (g_outputInUse) {
        log::Error("audio: another audio device is already open; this one stays silent");
        return;
    }
    std::unique_ptr<SoundOutput> output = SoundOutput::Open();
    if (!output) return;
    device_ = std::make_unique<DeviceState>();
    device_->output = std::move(output);
    g_outputInUse = true;
    device_->output->SetMasterGain(masterVolume_);
}

AudioMixer::~AudioMixer() { Close(); }

void AudioMixer::Close() {
    startPending_ = false;
    if (!device_) return;
    for (auto& [id, voice] : voices_) {
        for (Play& play : voice.plays) Cut(play);
        voice.plays.clear();
    }
    device_.reset();  // the output deletes its sources and buffers
    g_outputInUse = false;
    stats_.sourcesPlaying = 0;
}

uint32_t AudioMixer::AddVoice(int maxOverlap, float volume, float pitch) {
    uint32_t id = nextVoice_++;
    voices_.emplace(id, Voice{std::clamp(maxOverlap, 1, 16), volume, pitch, {}});
    return id;
}

void AudioMixer::RemoveVoice(uint32_t voice) {
    StopVoice(voice);
    voices_.erase(voice);
}

void AudioMixer::SetVoiceVolume(uint32_t id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (device_)
        for (const Play& play : it->second.plays) ApplyGainAndPitch(play, it->second);
}

void AudioMixer::SetVoicePitch(uint32_t id, float pitch) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Only a faster sound ends sooner than it was going to: a slower one is
    // still asked about no earlier than its end at the pitch it started at.
    const bool faster = pitch > it->second.pitch;
    it->second.pitch = pitch;
    if (device_)
        for (Play& play : it->second.plays) {
            ApplyGainAndPitch(play, it->second);
            if (faster) play.quietBefore = 0;
        }
}

void AudioMixer::ApplyGainAndPitch(const Play& play, const Voice& voice) {
    DeviceState::Settings& set = device_->settings[play.source];
    float gain = std::clamp(voice.volume * play.scale, 0.0f, kMaxGain);
#ifdef __EMSCRIPTEN__
    if (play.mono) gain *= kMonoCentreGain;
#endif
    if (gain != set.gain) {
        device_->output->SetGain(play.source, gain);
        set.gain = gain;
    }
    if (voice.pitch != set.pitch) {
        device_->output->SetPitch(play.source, voice.pitch);
        set.pitch = voice.pitch;
    }
}

void AudioMixer::PlayOneShot(uint32_t id, const AudioClip& clip, float volumeScale) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& voice = it->second;
    if (!std::isfinite(volumeScale)) {
        log::Warn("audio: PlayOneShot of \"" + clip.name + "\" with a volume scale that is not a number; ignored");
        return;
    }
    float scale = std::max(volumeScale, 0.0f);
    ++stats_.oneShots;
    if (observer_) observer_(clip, std::clamp(voice.volume * scale, 0.0f, kMaxGain));
    if (!device_) return;
    unsigned buffer = BufferFor(clip);
    if (buffer == 0) return;
    unsigned source = Acquire(voice, buffer);
    if (source == 0) return;
    Play play{source, nextOrder_++, scale, clip.channels == 1};
    DeviceState::Settings& set = device_->settings[source];
    if (set.buffer != buffer) {
        device_->output->Bind(source, buffer);
        set.buffer = buffer;
    }
    ApplyGainAndPitch(play, voice);
    if (std::string error = device_->output->Play(source); !error.empty()) {
        log::Warn("audio: could not start \"" + clip.name + "\" (" + error + ")");
        device_->output->Bind(source, 0);
        set = {};  // not known to hold what was sent
        device_->freeSources.push_back(source);
        return;
    }
    if (clip.sampleRate > 0 && clip.channels > 0 && voice.pitch > 0 && std::isfinite(voice.pitch))
        play.quietBefore = sweptAt_ + double(clip.samples.size()) / double(clip.channels) /
                                                double(clip.sampleRate) / double(voice.pitch);
    voice.plays.push_back(play);
    ++stats_.sourcesPlaying;
}

void AudioMixer::Cut(Play& play) {
    device_->output->Stop(play.source);
    Free(play);
}

void AudioMixer::Free(Play& play) {
    // The buffer stays bound: the next sound of the same clip on this source
    // plays it again without binding it anew (see Acquire).
    device_->freeSources.push_back(play.source);
    --stats_.sourcesPlaying;
}

void AudioMixer::Reap(Voice& voice, double now) {
    if (!device_) return;
    std::erase_if(voice.plays, [&](Play& play) {
        if (now < play.quietBefore) return false;
        if (device_->output->Playing(play.source)) return false;
        Free(play);  // over, so already stopped
        return true;
    });
}

unsigned AudioMixer::Acquire(Voice& voice, unsigned buffer) {
    Reap(voice);
    if (int(voice.plays.size()) >= voice.maxOverlap) {
        // The voice is at its cap: its oldest sound gives way. Its source is free right after.
        Cut(voice.plays.front());
        voice.plays.erase(voice.plays.begin());
        ++stats_.stolen;
    }
    // A free source that already holds the clip, the most recently freed one.
    const auto holding = [&] {
        auto it = std::find_if(device_->freeSources.rbegin(), device_->freeSources.rend(),
                               [&](unsigned source) { return device_->settings[source].buffer == buffer; });
        return it == device_->freeSources.rend() ? device_->freeSources.end() : std::prev(it.base());
    };
    // Below the cap, a clip that no free source holds gets a new source
    // rather than another clip's: each clip comes to keep sources of its own,
    // which play it again without binding it anew.
    if (device_->allocated < device_->cap && (device_->freeSources.empty() || holding() == device_->freeSources.end())) {
        if (unsigned source = device_->output->NewSource(); source != 0) {
            device_->freeSources.push_back(source);
            device_->settings[source] = {};
            ++device_->allocated;
        } else {
            device_->cap = device_->allocated;
            log::Warn("audio: the device gave only " + std::to_string(device_->cap) + " sources");
        }
    }
    if (device_->freeSources.empty()) {
        for (auto& [id, other] : voices_) Reap(other);
    }
    if (device_->freeSources.empty()) {
        // Every source is busy: cut the oldest sound of any voice.
        Voice* owner = nullptr;
        for (auto& [id, other] : voices_)
            if (!other.plays.empty() && (!owner || other.plays.front().order < owner->plays.front().order))
                owner = &other;
        if (!owner) return 0;
        Cut(owner->plays.front());
        owner->plays.erase(owner->plays.begin());
        ++stats_.stolen;
    }
    // One that holds the clip, else the most recently freed.
    auto pick = holding();
    if (pick == device_->freeSources.end()) pick = std::prev(device_->freeSources.end());
    unsigned source = *pick;
    device_->freeSources.erase(pick);
    return source;
}

unsigned AudioMixer::BufferFor(const AudioClip& clip) {
    std::string key = BufferKey(clip);
    if (auto it = device_->buffers.find(key); it != device_->buffers.end()) return it->second;
    if (std::string fault = ClipFault(clip); !fault.empty()) {
        if (reportedClips_.insert(key).second)
            log::Error("audio: clip \"" + clip.name + "\" cannot be played: " + fault);
        return 0;
    }
    std::string error;
    unsigned buffer = device_->output->NewBuffer(clip, error);
    if (buffer == 0) {
        if (reportedClips_.insert(key).second)
            log::Error("audio: clip \"" + clip.name + "\" could not be uploaded (" + error + ")");
        return 0;
    }
    device_->buffers.emplace(std::move(key), buffer);
    return buffer;
}

void AudioMixer::StopVoice(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !device_) return;
    for (Play& play : it->second.plays) Cut(play);
    it->second.plays.clear();
}

int AudioMixer::PlayingCount(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return 0;
    Reap(it->second);
    return int(it->second.plays.size());
}

bool AudioMixer::Preload(const AudioClip& clip) {
    if (startPending_) return false;  // no output yet to upload to
    if (device_) BufferFor(clip);
    return true;
}

void AudioMixer::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);  // kept for an output opened later
    if (device_) device_->output->SetMasterGain(masterVolume_);
}

void AudioMixer::Update() {
    // Asking the device about a source takes its lock natively: a frame
    // asks only about the sounds that may have ended.
    if (!device_) return;
    sweptAt_ = ClockSeconds();
    if (stats_.sourcesPlaying == 0) return;
    for (auto& [id, voice] : voices_) Reap(voice, sweptAt_);
}

AudioStats AudioMixer::Stats() const {
    AudioStats stats = stats_;
    stats.voices = int(voices_.size());
    stats.sourcesAllocated = device_ ? device_->allocated : 0;
    stats.buffers = device_ ? int(device_->buffers.size()) : 0;
    return stats;
}

}  // namespace isle::detail
