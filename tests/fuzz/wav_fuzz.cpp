// The WAV decoder (PCM and IMA ADPCM) over any bytes: no crash, no read
// outside the buffer, and a clip it accepts is one the audio backend can play
// (a supported rate and channel count, whole frames).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/content/AudioClip.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    isle::ScopedLogCapture quiet;
    const auto clip = isle::DecodeWav(std::span(data, size), "fuzz.wav");
    if (!clip) return 0;
    if ((clip->channels != 1 && clip->channels != 2) || clip->sampleRate < 1000 || clip->sampleRate > 384000 ||
        clip->samples.size() % size_t(clip->channels) != 0) {
        std::fprintf(stderr, "wav: accepted %d channels at %d Hz with %zu samples\n", clip->channels, clip->sampleRate,
                     clip->samples.size());
        std::abort();
    }
    return 0;
}
