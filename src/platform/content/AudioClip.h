#pragma once
// A decoded sound: interleaved signed 16-bit PCM in memory, plus the WAV
// decoder that makes one from a file's bytes. No audio device is involved, so
// this lives in the core library and builds for every target.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

// A value type: copy or move it freely. The audio backend caches its device
// buffers by `name`, so two clips with the same name are taken to be the same
// sound.
struct AudioClip {
    std::string name;
    int sampleRate = 0;  // frames per second
    int channels = 0;    // 1 (mono) or 2 (stereo, interleaved left, right)
    std::vector<int16_t> samples;

    // Duration in seconds; 0 for an empty or malformed clip.
    float Length() const;
    size_t FrameCount() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// Decodes a RIFF/WAVE file holding integer PCM, 8- or 16-bit, mono or stereo
// (plain or WAVE_FORMAT_EXTENSIBLE headers), or mono IMA ADPCM (whose "fact"
// chunk, when there is one, gives the exact length). Other chunks are skipped. The bytes are treated as untrusted: any size that
// disagrees with the buffer, or a format outside that set, gives one error
// line naming `name` and the fault, and nullopt. Never reads past `bytes`.
std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string_view name);

}  // namespace isle
