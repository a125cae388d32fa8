// The sound output over OpenAL (OpenAL Soft on the desktop).
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>
#include <vector>

#include "platform/audio/AudioLibraryLogs.h"
#include "platform/audio/SoundOutput.h"
#include "platform/core/Log.h"

namespace isle::detail {
namespace {

// Takes ALC and AL codes alike, as both convert to int. Sixteen bytes hold the longest result: 0x,
// eight digits and the terminator.
std::string Hex(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(code));
    return text;
}

}  // namespace

// These are raw handles that the struct does not free; ~SoundOutput does, in the order OpenAL
// needs.
struct SoundOutput::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;  // every one made, deleted at the end
    std::vector<ALuint> buffers;
};

std::unique_ptr<SoundOutput> SoundOutput::Open() {
    QuietAudioLibraryLogs();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        // With no device to ask, the error is read from the null device.
        log::Warn("audio: no output device (ALC error " + Hex(alcGetError(nullptr)) + "); running without sound");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The error is read before the cleanup calls, which could replace it. No State owns the
        // handles yet, so both are released by hand.
        log::Warn("audio: could not start the output device (ALC error " + Hex(alcGetError(device)) +
                  "); running without sound");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->device = device;
    state->context = context;
    // Sounds are not placed in space: everything plays at the listener.
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alDistanceModel(AL_NONE);
    log::Info(std::string("audio: playing through \"") + alcGetString(device, ALC_DEVICE_SPECIFIER) + "\"");
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<SoundOutput>(new SoundOutput(std::move(state)));
}

SoundOutput::SoundOutput(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The order matters: sources go before the buffers they hold, and both while the context is still
// current. The context must then stop being current before it is destroyed, and the device closes
// last.
SoundOutput::~SoundOutput() {
    for (ALuint source : state_->sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);  // a buffer still bound to a source cannot be deleted
        alDeleteSources(1, &source);
    }
    for (ALuint buffer : state_->buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state_->context);
    alcCloseDevice(state_->device);
}

unsigned SoundOutput::NewSource() {
    // OpenAL keeps the first error until it is read, so a stale one would look like a failure
    // here.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return 0;
    // What every sound played on it shares, set once.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    // OpenAL Soft caps a source's gain at its AL_MAX_GAIN, 1 by default.
    alSourcef(source, AL_MAX_GAIN, kMaxGain);
    state_->sources.push_back(source);
    return source;
}

unsigned SoundOutput::NewBuffer(const AudioClip& clip, std::string& error) {
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes over all channels: 1000 stereo frames are 2000 samples, so 4000 bytes.
    // OpenAL copies them, so the clip need not outlive the call.
    alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.samples.data(),
                 ALsizei(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    // One check covers both calls above, since the first error sticks.
    if (ALenum code = alGetError(); code != AL_NO_ERROR) {
        if (buffer) alDeleteBuffers(1, &buffer);
        error = "AL error " + Hex(code);
        return 0;
    }
    state_->buffers.push_back(buffer);
    return buffer;
}

void SoundOutput::SetGain(unsigned source, float gain) { alSourcef(source, AL_GAIN, gain); }

void SoundOutput::SetPitch(unsigned source, float pitch) { alSourcef(source, AL_PITCH, pitch); }

// OpenAL refuses a new buffer on a playing or paused source, so the source has to be stopped
// first.
void SoundOutput::Bind(unsigned source, unsigned buffer) { alSourcei(source, AL_BUFFER, ALint(buffer)); }

std::string SoundOutput::Play(unsigned source) {
    alGetError();  // an earlier call's error must not be blamed on this sound
    alSourcePlay(source);
    if (ALenum code = alGetError(); code != AL_NO_ERROR) {
        alSourceStop(source);
        // Drops any error the stop itself raised; the one reported is already in `code`.
        alGetError();
        return "AL error " + Hex(code);
    }
    return {};
}

void SoundOutput::Stop(unsigned source) { alSourceStop(source); }

bool SoundOutput::Playing(unsigned source) {
    // A failed query leaves this untouched, so an unknown name reads as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// The listener's gain multiplies into every source's, so no source needs updating.
void SoundOutput::SetMasterGain(float gain) { alListenerf(AL_GAIN, gain); }

}  // namespace isle::detail
