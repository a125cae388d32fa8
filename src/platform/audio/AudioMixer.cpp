#include "platform/audio/AudioMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/audio/AudioLibraryLogs.h"
#include "platform/core/Log.h"

namespace isle::detail {
namespace {

// Plenty for eight figures' steps, tools and pickups at once; well under the
// 256 mono sources OpenAL Soft offers, so other users of the device keep some.
constexpr int kMaxSources = 48;
// Lets a one-shot's volume scale boost past 1 (OpenAL clamps to 1 by default).
constexpr float kMaxGain = 4.0f;

// OpenAL has one current context per process, so only one mixer may own one.
bool g_contextInUse = false;

#ifdef __EMSCRIPTEN__
// The toolchain's headers lack the AL_SOFT_source_spatialize names its OpenAL understands.
constexpr ALenum kSourceSpatialize = 0x1214;  // AL_SOURCE_SPATIALIZE_SOFT
// The browser's OpenAL puts a mono sound through an equal-power panner unless
// told otherwise; at the listener's own position that panner passes each
// channel sqrt(1/2) of the sound. The sources go without it (below), so a mono
// sound is scaled by the same to be heard as loud as before.
constexpr float kMonoCentreGain = 0.70710678f;
#endif

// A gain or pitch a source cannot have: its first setting always goes through.
constexpr float kUnset = -1.0f;

// The clock a sound's length is counted on: the device plays in real time.
double ClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Hex(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(code));
    return text;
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

struct AudioMixer::AlState {
    // What a device source was last given. In the browser every call is a
    // trip through JavaScript, and binding a buffer also rebuilds the source's
    // queue there, so settings that would not change are not sent again.
    struct Settings {
        ALuint buffer = 0;
        float gain = kUnset;
        float pitch = kUnset;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> freeSources;
    std::unordered_map<ALuint, Settings> settings;  // every allocated source's
    int allocated = 0;
    int cap = kMaxSources;  // lowered if the device refuses to make more
    std::unordered_map<std::string, ALuint> buffers;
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
    if (g_contextInUse) {
        log::Error("audio: another audio device is already open; this one stays silent");
        return;
    }
    QuietAudioLibraryLogs();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log::Warn("audio: no output device (ALC error " + Hex(alcGetError(nullptr)) + "); running without sound");
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        log::Warn("audio: could not start the output device (ALC error " + Hex(alcGetError(device)) +
                  "); running without sound");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    al_ = std::make_unique<AlState>();
    al_->device = device;
    al_->context = context;
    g_contextInUse = true;
    // Sounds are not placed in space: everything plays at the listener.
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, masterVolume_);
    log::Info(std::string("audio: playing through \"") + alcGetString(device, ALC_DEVICE_SPECIFIER) + "\"");
}

AudioMixer::~AudioMixer() { Close(); }

void AudioMixer::Close() {
    startPending_ = false;
    if (!al_) return;
    for (auto& [id, voice] : voices_) {
        for (Play& play : voice.plays) Cut(play);
        voice.plays.clear();
    }
    for (ALuint source : al_->freeSources) {
        alSourcei(source, AL_BUFFER, 0);  // a buffer still bound to a source cannot be deleted
        alDeleteSources(1, &source);
    }
    for (auto& [key, buffer] : al_->buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al_->context);
    alcCloseDevice(al_->device);
    al_.reset();
    g_contextInUse = false;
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
    if (al_)
        for (const Play& play : it->second.plays) ApplyGainAndPitch(play, it->second);
}

void AudioMixer::SetVoicePitch(uint32_t id, float pitch) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.pitch = pitch;
    if (al_)
        for (Play& play : it->second.plays) {
            ApplyGainAndPitch(play, it->second);
            play.quietBefore = 0;  // a faster sound ends sooner than it was going to
        }
}

void AudioMixer::ApplyGainAndPitch(const Play& play, const Voice& voice) {
    AlState::Settings& set = al_->settings[play.source];
    float gain = std::clamp(voice.volume * play.scale, 0.0f, kMaxGain);
#ifdef __EMSCRIPTEN__
    if (play.mono) gain *= kMonoCentreGain;
#endif
    if (gain != set.gain) {
        alSourcef(play.source, AL_GAIN, gain);
        set.gain = gain;
    }
    if (voice.pitch != set.pitch) {
        alSourcef(play.source, AL_PITCH, voice.pitch);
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
    if (!al_) return;
    ALuint buffer = BufferFor(clip);
    if (buffer == 0) return;
    ALuint source = Acquire(voice, buffer);
    if (source == 0) return;
    Play play{source, nextOrder_++, scale, clip.channels == 1};
    alGetError();  // an earlier call's error must not be blamed on this sound
    AlState::Settings& set = al_->settings[source];
    if (set.buffer != buffer) {
        alSourcei(source, AL_BUFFER, ALint(buffer));
        set.buffer = buffer;
    }
    ApplyGainAndPitch(play, voice);
    alSourcePlay(source);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        log::Warn("audio: could not start \"" + clip.name + "\" (AL error " + Hex(error) + ")");
        // Stopped before its buffer goes: a playing source refuses a new one.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alGetError();
        set = {};  // not known to hold what was sent
        al_->freeSources.push_back(source);
        return;
    }
    if (clip.sampleRate > 0 && clip.channels > 0 && voice.pitch > 0 && std::isfinite(voice.pitch))
        play.quietBefore = ClockSeconds() + double(clip.samples.size()) / double(clip.channels) /
                                                double(clip.sampleRate) / double(voice.pitch);
    voice.plays.push_back(play);
    ++stats_.sourcesPlaying;
}

void AudioMixer::Cut(Play& play) {
    alSourceStop(play.source);
    Free(play);
}

void AudioMixer::Free(Play& play) {
    // The buffer stays bound: the next sound of the same clip on this source
    // plays it again without binding it anew (see Acquire).
    al_->freeSources.push_back(play.source);
    --stats_.sourcesPlaying;
}

void AudioMixer::Reap(Voice& voice, double now) {
    if (!al_) return;
    std::erase_if(voice.plays, [&](Play& play) {
        if (now < play.quietBefore) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(play.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) return false;
        Free(play);  // over, so already stopped
        return true;
    });
}

ALuint AudioMixer::Acquire(Voice& voice, ALuint buffer) {
    Reap(voice);
    if (int(voice.plays.size()) >= voice.maxOverlap) {
        // The voice is at its cap: its oldest sound gives way. Its source is free right after.
        Cut(voice.plays.front());
        voice.plays.erase(voice.plays.begin());
        ++stats_.stolen;
    }
    // A free source that already holds the clip, the most recently freed one.
    const auto holding = [&] {
        auto it = std::find_if(al_->freeSources.rbegin(), al_->freeSources.rend(),
                               [&](ALuint source) { return al_->settings[source].buffer == buffer; });
        return it == al_->freeSources.rend() ? al_->freeSources.end() : std::prev(it.base());
    };
    // Below the cap, a clip that no free source holds gets a new source
    // rather than another clip's: each clip comes to keep sources of its own,
    // and binding a buffer anew is the dearest call in the browser.
    if (al_->allocated < al_->cap && (al_->freeSources.empty() || holding() == al_->freeSources.end())) {
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR && source != 0) {
            // What every sound played on it shares, set once: each call
            // goes through JavaScript in the browser, and the position
            // ones rebuild its panner there.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcei(source, AL_LOOPING, AL_FALSE);
#ifdef __EMSCRIPTEN__
            // No panner: nothing is placed in space, and the browser's OpenAL
            // would make one for each source's first mono sound, and update
            // it on every buffer bound (the gain makes up its level).
            alSourcei(source, kSourceSpatialize, AL_FALSE);
#else
            // OpenAL Soft caps a source's gain at its AL_MAX_GAIN (1 by
            // default), so louder-than-recorded sounds need it raised. The
            // browser's OpenAL refuses values above 1 for it but does not
            // cap the gain at all.
            alSourcef(source, AL_MAX_GAIN, kMaxGain);
#endif
            al_->freeSources.push_back(source);
            al_->settings[source] = {};
            ++al_->allocated;
        } else {
            al_->cap = al_->allocated;
            log::Warn("audio: the device gave only " + std::to_string(al_->cap) + " sources");
        }
    }
    if (al_->freeSources.empty()) {
        for (auto& [id, other] : voices_) Reap(other);
    }
    if (al_->freeSources.empty()) {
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
    if (pick == al_->freeSources.end()) pick = std::prev(al_->freeSources.end());
    ALuint source = *pick;
    al_->freeSources.erase(pick);
    return source;
}

ALuint AudioMixer::BufferFor(const AudioClip& clip) {
    std::string key = BufferKey(clip);
    if (auto it = al_->buffers.find(key); it != al_->buffers.end()) return it->second;
    if (std::string fault = ClipFault(clip); !fault.empty()) {
        if (reportedClips_.insert(key).second)
            log::Error("audio: clip \"" + clip.name + "\" cannot be played: " + fault);
        return 0;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.samples.data(),
                 ALsizei(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        if (buffer) alDeleteBuffers(1, &buffer);
        if (reportedClips_.insert(key).second)
            log::Error("audio: clip \"" + clip.name + "\" could not be uploaded (AL error " + Hex(error) + ")");
        return 0;
    }
    al_->buffers.emplace(std::move(key), buffer);
    return buffer;
}

void AudioMixer::StopVoice(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !al_) return;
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
    if (al_) BufferFor(clip);
    return true;
}

void AudioMixer::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);  // kept for an output opened later
    if (al_) alListenerf(AL_GAIN, masterVolume_);
}

void AudioMixer::Update() {
    // Asking a source for its state is a call into JavaScript in the browser:
    // a frame asks only about the sounds that may have ended.
    if (!al_ || stats_.sourcesPlaying == 0) return;
    const double now = ClockSeconds();
    for (auto& [id, voice] : voices_) Reap(voice, now);
}

AudioStats AudioMixer::Stats() const {
    AudioStats stats = stats_;
    stats.voices = int(voices_.size());
    stats.sourcesAllocated = al_ ? al_->allocated : 0;
    stats.buffers = al_ ? int(al_->buffers.size()) : 0;
    return stats;
}

}  // namespace isle::detail
