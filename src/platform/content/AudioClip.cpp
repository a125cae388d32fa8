#include "platform/content/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace isle {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatImaAdpcm = 0x11;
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
    bool adpcm = false;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
    int samplesPerBlock = 0;  // IMA ADPCM only
};

// IMA ADPCM (4 bits a sample, blocks that each restart from a stored sample
// and step): a quarter of the size of 16-bit PCM, and a decoder small enough
// to keep here, so that the desktop and the browser load the same files.
constexpr int16_t kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kImaIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Mono blocks: a 4-byte header (first sample, step index, a zero byte), then
// two samples a byte, low nibble first. The last block may be cut short, but
// not inside its header (the caller checks). Stops after `frames` samples.
std::string DecodeImaMono(const uint8_t* data, uint64_t size, const Format& f, uint64_t frames,
                          std::vector<int16_t>& out) {
    out.clear();
    out.reserve(size_t(frames));
    for (uint64_t at = 0; at < size && out.size() < frames; at += uint64_t(f.blockAlign)) {
        const uint64_t blockSize = std::min<uint64_t>(uint64_t(f.blockAlign), size - at);
        const uint8_t* block = data + at;
        int sample = int16_t(U16(block));
        int index = block[2];
        if (index > 88) return "ADPCM step index " + std::to_string(index) + " at byte " + std::to_string(at) + " is over 88";
        out.push_back(int16_t(sample));
        for (uint64_t i = 4; i < blockSize && out.size() < frames; ++i) {
            for (int nibble : {block[i] & 0x0F, block[i] >> 4}) {
                if (out.size() >= frames) break;
                const int step = kImaSteps[index];
                int diff = step >> 3;
                if (nibble & 1) diff += step >> 2;
                if (nibble & 2) diff += step >> 1;
                if (nibble & 4) diff += step;
                sample = std::clamp(nibble & 8 ? sample - diff : sample + diff, -32768, 32767);
                index = std::clamp(index + kImaIndexShift[nibble & 7], 0, 88);
                out.push_back(int16_t(sample));
            }
        }
    }
    return {};
}

// Frames in `size` bytes of mono IMA ADPCM blocks, the last one possibly short.
uint64_t ImaFrames(uint64_t size, const Format& f) {
    const uint64_t whole = size / uint64_t(f.blockAlign);
    const uint64_t rest = size % uint64_t(f.blockAlign);
    return whole * uint64_t(f.samplesPerBlock) + (rest >= 4 ? 1 + (rest - 4) * 2 : 0);
}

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
    out.channels = U16(p + 2);
    uint32_t rate = U32(p + 4);
    out.blockAlign = U16(p + 12);
    out.bits = U16(p + 14);
    if (rate < uint32_t(kMinRate) || rate > uint32_t(kMaxRate))
        return "sample rate " + std::to_string(rate) + " Hz is out of range";
    out.sampleRate = int(rate);
    if (tag == kFormatImaAdpcm && U16(p) == kFormatImaAdpcm) {  // never inside an extensible header
        out.adpcm = true;
        if (out.channels != 1) return std::to_string(out.channels) + "-channel IMA ADPCM (only mono is supported)";
        if (out.bits != 4) return "IMA ADPCM with " + std::to_string(out.bits) + "-bit samples (only 4)";
        if (size < 20) return "IMA ADPCM fmt chunk too short for its samples per block";
        if (out.blockAlign <= 4) return "IMA ADPCM block align " + std::to_string(out.blockAlign) + " leaves no room for samples";
        out.samplesPerBlock = U16(p + 18);
        if (out.samplesPerBlock != (out.blockAlign - 4) * 2 + 1)
            return "IMA ADPCM samples per block " + std::to_string(out.samplesPerBlock) + " does not match block align " +
                   std::to_string(out.blockAlign);
        return {};
    }
    if (tag != kFormatPcm) return "format " + std::to_string(tag) + " is neither integer PCM nor IMA ADPCM";
    if (out.channels != 1 && out.channels != 2)
        return std::to_string(out.channels) + " channels (only mono and stereo are supported)";
    if (out.bits != 8 && out.bits != 16) return std::to_string(out.bits) + "-bit samples (only 8 and 16)";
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
    std::optional<uint64_t> factFrames;  // the exact length of a compressed clip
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
        } else if (Is(chunk, "fact") && size >= 4) {
            factFrames = U32(chunk + 8);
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
    if (format->adpcm) {
        // The fact chunk trims the padding of the last block; without one,
        // every nibble the blocks hold is a sample.
        if (const uint64_t rest = dataSize % uint64_t(format->blockAlign); rest > 0 && rest < 4)
            return Fail(name, "the last ADPCM block is " + std::to_string(rest) + " bytes, shorter than its header");
        const uint64_t held = ImaFrames(dataSize, *format);
        if (factFrames && *factFrames > held)
            return Fail(name, "fact chunk claims " + std::to_string(*factFrames) + " frames, the data holds " +
                                  std::to_string(held));
        AudioClip clip;
        clip.name = std::string(name);
        clip.sampleRate = format->sampleRate;
        clip.channels = 1;
        if (std::string why = DecodeImaMono(data, dataSize, *format, factFrames.value_or(held), clip.samples); !why.empty())
            return Fail(name, why);
        if (clip.samples.empty()) return Fail(name, "data chunk holds no samples");
        return clip;
    }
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
