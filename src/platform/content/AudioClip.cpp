#include "platform/content/AudioClip.h"

#include <cstring>

#include "platform/core/Log.h"

namespace isle {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// Bytes 2..15 of the KSDATAFORMAT_SUBTYPE_* GUIDs; the first two hold the format code.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

bool Is(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

std::string Tag(const uint8_t* p) {
    std::string s(reinterpret_cast<const char*>(p), 4);
    for (char& c : s)
        if (c < 0x20 || c > 0x7E) c = '?';
    return s;
}

std::nullopt_t Fail(std::string_view name, const std::string& why) {
    log::Error("wav \"" + std::string(name) + "\": " + why);
    return std::nullopt;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Reads and validates a "fmt " chunk body; returns an error text or empty.
std::string ReadFormat(const uint8_t* p, uint64_t size, Format& out) {
    if (size < 16) return "fmt chunk is " + std::to_string(size) + " bytes, needs at least 16";
    uint16_t tag = U16(p);
    if (tag == kFormatExtensible) {
        if (size < 40 || U16(p + 16) < 22) return "extensible fmt chunk too short";
        const uint8_t* guid = p + 24;
        if (std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
            return "extensible fmt chunk has an unknown sub-format";
        tag = U16(guid);
    }
    if (tag != kFormatPcm) return "format " + std::to_string(tag) + " is not integer PCM";
    out.channels = U16(p + 2);
    uint32_t rate = U32(p + 4);
    out.blockAlign = U16(p + 12);
    out.bits = U16(p + 14);
    if (out.channels != 1 && out.channels != 2)
        return std::to_string(out.channels) + " channels (only mono and stereo are supported)";
    if (out.bits != 8 && out.bits != 16) return std::to_string(out.bits) + "-bit samples (only 8 and 16)";
    if (rate < uint32_t(kMinRate) || rate > uint32_t(kMaxRate))
        return "sample rate " + std::to_string(rate) + " Hz is out of range";
    out.sampleRate = int(rate);
    if (out.blockAlign != out.channels * out.bits / 8)
        return "block align " + std::to_string(out.blockAlign) + " does not match " +
               std::to_string(out.channels) + " x " + std::to_string(out.bits) + "-bit";
    return {};
}

}  // namespace

float AudioClip::Length() const {
    if (sampleRate <= 0) return 0.0f;
    return float(double(FrameCount()) / double(sampleRate));
}

std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string_view name) {
    const uint8_t* base = bytes.data();
    const uint64_t fileSize = bytes.size();
    if (fileSize < 12) return Fail(name, "file is " + std::to_string(fileSize) + " bytes, too short for a RIFF header");
    if (!Is(base, "RIFF") || !Is(base + 8, "WAVE")) return Fail(name, "not a RIFF/WAVE file");
    // The RIFF size bounds every chunk. A size past the end of the bytes means a
    // truncated file or a lying header; bytes after it are ignored.
    const uint64_t end = 8 + uint64_t(U32(base + 4));
    if (end > fileSize)
        return Fail(name, "truncated: header claims " + std::to_string(end) + " bytes, file has " + std::to_string(fileSize));

    std::optional<Format> format;
    const uint8_t* data = nullptr;
    uint64_t dataSize = 0;
    for (uint64_t pos = 12; pos + 8 <= end;) {
        const uint8_t* chunk = base + pos;
        const uint64_t size = U32(chunk + 4);
        if (size > end - pos - 8)
            return Fail(name, "chunk \"" + Tag(chunk) + "\" claims " + std::to_string(size) + " bytes, only " +
                                  std::to_string(end - pos - 8) + " remain");
        if (Is(chunk, "fmt ")) {
            if (format) return Fail(name, "more than one fmt chunk");
            Format f;
            if (std::string why = ReadFormat(chunk + 8, size, f); !why.empty()) return Fail(name, why);
            format = f;
        } else if (Is(chunk, "data")) {
            if (data) return Fail(name, "more than one data chunk");
            data = chunk + 8;
            dataSize = size;
        }
        pos += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (!format) return Fail(name, "no fmt chunk");
    if (!data) return Fail(name, "no data chunk");
    if (dataSize == 0) return Fail(name, "data chunk holds no samples");
    if (dataSize % uint64_t(format->blockAlign) != 0)
        return Fail(name, "data chunk of " + std::to_string(dataSize) + " bytes is not a whole number of " +
                              std::to_string(format->blockAlign) + "-byte frames");

    AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = format->sampleRate;
    clip.channels = format->channels;
    if (format->bits == 16) {
        clip.samples.resize(dataSize / 2);
        for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = int16_t(U16(data + 2 * i));
    } else {
        // 8-bit WAV is unsigned with its midpoint at 128.
        clip.samples.resize(dataSize);
        for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = int16_t((int(data[i]) - 128) * 256);
    }
    return clip;
}

}  // namespace isle
