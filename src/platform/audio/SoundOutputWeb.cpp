// The sound output in the browser, straight over Web Audio.
//
// The graph: a buffer source per sound -> its source's gain node -> the
// master gain node -> the speakers. Everything that costs the page time is
// done ahead: each clip becomes an AudioBuffer when it is uploaded (at
// preload), every source's gain node is made when the output opens, and so
// is a buffer source (one use each) already connected to it; the next one is
// made when the source's sound ends, in the browser's event handling between
// frames. Starting a sound in a frame is starting the source's waiting buffer
// source. The browser reports a sound's end into a byte per source in the
// module's memory, so asking whether a sound still plays is no call into
// JavaScript at all.
//
// The page's tests and the inspector read the context as Module.isleAudio.ctx.
#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/audio/SoundOutput.h"
#include "platform/core/Log.h"

namespace {

// As many as the mixer ever asks for.
constexpr int kSources = isle::detail::kMaxSources;

}  // namespace

// Makes the context, the master gain, `sources` gain nodes (names 1 to
// `sources`) each with its waiting buffer source, and resumes the context on
// the person's first touch, click or key: browsers keep audio suspended until
// then, and some phone browsers count only the end of a touch, so every such
// event tries until it runs.
// `playing` is a byte per source name that the browser clears at a sound's end.
// 0 when the browser has no Web Audio.
EM_JS(int, isle_sound_open, (uint8_t* playing, int sources), {
    var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try { ctx = new Context(); } catch (e) { return 0; }
    var master = ctx.createGain();
    master.connect(ctx.destination);
    // Per source: its gain node, the sound it plays and the buffer source
    // waiting for its next sound.
    var a = {ctx: ctx, master: master, playing: playing, gains: [null], live: [null], next: [null], buffers: [null]};
    // Made between frames, with its end's handler: a sound's start only starts it.
    a.make = function(source) {
        var node = ctx.createBufferSource();
        node.connect(a.gains[source]);
        node.onended = function() {
            if (!a.next[source] && !a.closed) a.next[source] = a.make(source);
            if (a.live[source] !== node) return;  // cut, and the source has moved on
            a.live[source] = null;
            HEAPU8[a.playing + source] = 0;
        };
        return node;
    };
    for (var i = 1; i <= sources; ++i) {
        var gain = ctx.createGain();
        gain.connect(master);
        a.gains.push(gain);
        a.live.push(null);
        a.next.push(a.make(i));
    }
    Module.isleAudio = a;
    var page = globalThis.document;
    if (page) {
        var events = ['touchstart', 'touchend', 'mousedown', 'pointerup', 'keydown', 'click'];
        var unlock = function() {
            // Not only 'suspended': some phone browsers report 'interrupted'.
            if (ctx.state !== 'running' && ctx.state !== 'closed') { ctx.resume(); return; }
            events.forEach(function(e) { page.removeEventListener(e, unlock, true); });
        };
        events.forEach(function(e) { page.addEventListener(e, unlock, true); });
    }
    return 1;
});

// One AudioBuffer from 16-bit samples, interleaved when stereo, at the scale
// the page always used (1/32768 per step). Its name, or 0 if the browser refused it.
EM_JS(int, isle_sound_buffer, (const int16_t* samples, int frames, int channels, int rate), {
    var a = Module.isleAudio;
    var buffer;
    try { buffer = a.ctx.createBuffer(channels, frames, rate); } catch (e) { return 0; }
    for (var c = 0; c < channels; ++c) {
        var data = buffer.getChannelData(c);
        for (var i = 0, at = (samples >> 1) + c; i < frames; ++i, at += channels)
            data[i] = HEAP16[at] * 0.000030517578125;
    }
    a.buffers.push(buffer);
    return a.buffers.length - 1;
});

EM_JS(void, isle_sound_gain, (int source, float gain), { Module.isleAudio.gains[source].gain.value = gain; });

// The playback rate of the sound the source plays now.
EM_JS(void, isle_sound_pitch, (int source, float pitch), {
    var node = Module.isleAudio.live[source];
    if (node) node.playbackRate.value = pitch;
});

// Starts `buffer` on the source at `pitch`; a sound it still plays is cut first. 0 if the browser refused.
EM_JS(int, isle_sound_play, (int source, int buffer, float pitch), {
    var a = Module.isleAudio;
    var old = a.live[source];
    if (old) { a.live[source] = null; try { old.stop(); } catch (e) {} }
    // Made now only when a cut sound's source plays again before the cut one has ended.
    var node = a.next[source] || a.make(source);
    a.next[source] = null;
    node.buffer = a.buffers[buffer];
    if (pitch !== 1) node.playbackRate.value = pitch;
    try { node.start(); } catch (e) { node.disconnect(); return 0; }
    a.live[source] = node;
    HEAPU8[a.playing + source] = 1;
    return 1;
});

EM_JS(void, isle_sound_stop, (int source), {
    var a = Module.isleAudio;
    var node = a.live[source];
    if (!node) return;
    a.live[source] = null;
    HEAPU8[a.playing + source] = 0;
    try { node.stop(); } catch (e) {}
});

EM_JS(void, isle_sound_master, (float gain), { Module.isleAudio.master.gain.value = gain; });

EM_JS(void, isle_sound_close, (), {
    var a = Module.isleAudio;
    if (!a) return;
    Module.isleAudio = null;
    a.closed = true;
    a.live.forEach(function(node) { if (node) { node.onended = null; try { node.stop(); } catch (e) {} } });
    a.ctx.close();
});

namespace isle::detail {

struct SoundOutput::State {
    // Index 0 unused: names start at 1. Written by the browser at a sound's end.
    std::array<uint8_t, kSources + 1> playing{};
    // What a source's next sound plays and at what rate: kept here, so that
    // only a sound's start and a playing sound's new pitch cross into JavaScript.
    std::array<unsigned, kSources + 1> bound{};
    std::array<float, kSources + 1> pitch{};
    int made = 0;  // sources handed out

    bool Has(unsigned source) const { return source - 1 < unsigned(made); }
};

std::unique_ptr<SoundOutput> SoundOutput::Open() {
    auto state = std::make_unique<State>();
    state->pitch.fill(1.0f);
    if (!isle_sound_open(state->playing.data(), kSources)) {
        log::Warn("audio: this browser has no Web Audio; running without sound");
        return nullptr;
    }
    log::Info("audio: playing through Web Audio");
    return std::unique_ptr<SoundOutput>(new SoundOutput(std::move(state)));
}

SoundOutput::SoundOutput(std::unique_ptr<State> state) : state_(std::move(state)) {}

SoundOutput::~SoundOutput() { isle_sound_close(); }

unsigned SoundOutput::NewSource() { return state_->made < kSources ? unsigned(++state_->made) : 0; }

unsigned SoundOutput::NewBuffer(const AudioClip& clip, std::string& error) {
    const int frames = int(clip.samples.size()) / clip.channels;
    int buffer = isle_sound_buffer(clip.samples.data(), frames, clip.channels, clip.sampleRate);
    if (buffer == 0) error = "the browser refused a buffer of " + std::to_string(clip.sampleRate) + " Hz";
    return unsigned(buffer);
}

void SoundOutput::SetGain(unsigned source, float gain) {
    if (state_->Has(source)) isle_sound_gain(int(source), gain);
}

void SoundOutput::SetPitch(unsigned source, float pitch) {
    if (!state_->Has(source)) return;
    state_->pitch[source] = pitch;
    if (state_->playing[source]) isle_sound_pitch(int(source), pitch);
}

void SoundOutput::Bind(unsigned source, unsigned buffer) {
    if (state_->Has(source)) state_->bound[source] = buffer;
}

std::string SoundOutput::Play(unsigned source) {
    if (!state_->Has(source) || state_->bound[source] == 0) return "no clip on the source";
    return isle_sound_play(int(source), int(state_->bound[source]), state_->pitch[source])
               ? std::string()
               : "the browser refused to start it";
}

void SoundOutput::Stop(unsigned source) {
    if (state_->Has(source) && state_->playing[source]) isle_sound_stop(int(source));
}

bool SoundOutput::Playing(unsigned source) { return state_->Has(source) && state_->playing[source]; }

void SoundOutput::SetMasterGain(float gain) { isle_sound_master(gain); }

}  // namespace isle::detail
