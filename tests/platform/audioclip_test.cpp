#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/content/AudioClip.h"
#include "platform/core/Log.h"

namespace isle {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// One chunk; `claimed` overrides the size field to make lying headers.
Bytes Chunk(const char* id, const Bytes& body, std::optional<uint32_t> claimed = {}) {
    Bytes b(id, id + 4);
    Put32(b, claimed ? *claimed : uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
    return b;
}

struct FmtFields {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::optional<uint16_t> blockAlign = {};
    uint16_t subFormat = 0;  // extensible only: 0 = not extensible
    bool badGuid = false;
};

Bytes Fmt(const FmtFields& s) {
    Bytes b;
    Put16(b, s.subFormat ? 0xFFFE : s.tag);
    Put16(b, s.channels);
    Put32(b, s.rate);
    uint16_t align = s.blockAlign ? *s.blockAlign : uint16_t(s.channels * s.bits / 8);
    Put32(b, s.rate * align);
    Put16(b, align);
    Put16(b, s.bits);
    if (s.subFormat) {
        Put16(b, 22);
        Put16(b, s.bits);
        Put32(b, s.channels == 1 ? 0x4 : 0x3);
        Put16(b, s.subFormat);
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), tail, tail + 14);
        if (s.badGuid) b.back() ^= 0xFF;
    }
    return Chunk("fmt ", b);
}

Bytes Samples16(std::initializer_list<int16_t> values) {
    Bytes b;
    for (int16_t v : values) Put16(b, uint16_t(v));
    return b;
}

// An IMA ADPCM fmt chunk: 4-bit, with the samples per block that `blockAlign` implies unless given.
Bytes ImaFmt(uint16_t channels = 1, uint16_t blockAlign = 8, std::optional<uint16_t> perBlock = {},
             uint16_t bits = 4) {
    Bytes b;
    Put16(b, 0x11);
    Put16(b, channels);
    Put32(b, 22050);
    Put32(b, 22050 * 4);
    Put16(b, blockAlign);
    Put16(b, bits);
    Put16(b, 2);
    Put16(b, perBlock ? *perBlock : uint16_t((blockAlign - 4) * 2 + 1));
    return Chunk("fmt ", b);
}

Bytes Fact(uint32_t frames) {
    Bytes b;
    Put32(b, frames);
    return Chunk("fact", b);
}

Bytes Riff(std::initializer_list<Bytes> chunks, std::optional<uint32_t> claimed = {}) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    Put32(b, claimed ? *claimed : uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(AudioClip, DecodesAGeneratedEffect) {
    Bytes file = ReadFile("tests/fixtures/sounds/Pop1.wav");
    ASSERT_FALSE(file.empty()) << "run from the source root";
    auto clip = DecodeWav(file, "Sounds/Effects/Pop1");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Sounds/Effects/Pop1");
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    // Stored as IMA ADPCM: its fact chunk gives the exact length, 0.13 s.
    EXPECT_EQ(clip->samples.size(), 2866u);
    EXPECT_LT(file.size(), 2866u);
    // Faded in and out, and loud in between: the samples were read, not zero-filled.
    EXPECT_EQ(clip->samples.front(), 0);
    EXPECT_EQ(clip->samples.back(), 0);
    int16_t peak = 0;
    for (int16_t s : clip->samples) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
    EXPECT_GT(peak, 20000);
}

TEST(AudioClip, DecodesLayoutsAndSkipsForeignChunks) {
    // Data before fmt, an odd-sized LIST chunk (padded), and trailing bytes past the RIFF size.
    Bytes stereo = Riff({Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'}), Chunk("data", Samples16({100, -100, 32767, -32768})),
                         Fmt({.channels = 2, .rate = 44100})});
    stereo.push_back(0xEE);
    auto s = DecodeWav(stereo, "stereo");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->channels, 2);
    EXPECT_EQ(s->FrameCount(), 2u);
    EXPECT_EQ(s->samples, (std::vector<int16_t>{100, -100, 32767, -32768}));
    EXPECT_FLOAT_EQ(s->Length(), 2.0f / 44100.0f);

    auto u8 = DecodeWav(Riff({Fmt({.bits = 8}), Chunk("data", Bytes{0, 128, 255})}), "eight");
    ASSERT_TRUE(u8);
    EXPECT_EQ(u8->samples, (std::vector<int16_t>{-32768, 0, 32512}));

    // The layout the audio device's own file writer uses.
    auto ext = DecodeWav(Riff({Fmt({.subFormat = 1}), Chunk("data", Samples16({7, -7}))}), "extensible");
    ASSERT_TRUE(ext);
    EXPECT_EQ(ext->samples, (std::vector<int16_t>{7, -7}));
}

TEST(AudioClip, DecodesImaAdpcmBlocks) {
    // Two 8-byte blocks: a header (first sample, step index, zero) and four
    // bytes of nibbles, low nibble first. The values follow the IMA steps by
    // hand: +7 at step 7 adds 11 and moves 8 steps up; -0 at step 16 takes 2.
    const Bytes blocks{0x00, 0x00, 0x00, 0x00, 0x87, 0x00, 0x00, 0x00,   // 0, then +7 -0 +0 +0 ...
                       0x10, 0x27, 0x58, 0x00, 0x87, 0x00, 0x00, 0x00};  // 10000 at index 88: +7 -0 ...
    auto clip = DecodeWav(Riff({ImaFmt(), Chunk("data", blocks)}), "adpcm");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    ASSERT_EQ(clip->samples.size(), 18u);  // 9 samples a block, none trimmed without a fact chunk
    EXPECT_EQ(std::vector<int16_t>(clip->samples.begin(), clip->samples.begin() + 5),
              (std::vector<int16_t>{0, 11, 9, 10, 11}));
    // A big step clamps at the top of the 16-bit range instead of wrapping round.
    EXPECT_EQ(clip->samples[9], 10000);
    EXPECT_EQ(clip->samples[10], 32767);
    EXPECT_EQ(clip->samples[11], 32767 - 4095);

    // The fact chunk trims the padding; a short last block still gives its samples.
    auto trimmed = DecodeWav(Riff({ImaFmt(), Fact(12), Chunk("data", blocks)}), "trimmed");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->samples, std::vector<int16_t>(clip->samples.begin(), clip->samples.begin() + 12));
    auto shortLast = DecodeWav(Riff({ImaFmt(), Chunk("data", Bytes(blocks.begin(), blocks.begin() + 13))}), "short");
    ASSERT_TRUE(shortLast);
    EXPECT_EQ(shortLast->samples, std::vector<int16_t>(clip->samples.begin(), clip->samples.begin() + 12));
}

TEST(AudioClip, RejectsCorruptFilesWithOneLine) {
    const Bytes fmt = Fmt({});
    const Bytes data = Chunk("data", Samples16({1, 2, 3}));
    const Bytes adpcm = Chunk("data", Bytes{0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44});
    Bytes good = Riff({fmt, data});
    Bytes badMagic = good;
    badMagic[0] = 'X';
    Bytes badWave = good;
    badWave[8] = 'X';
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"header cut", Bytes(good.begin(), good.begin() + 11), "too short"},
        {"wrong RIFF magic", badMagic, "not a RIFF"},
        {"wrong WAVE magic", badWave, "not a RIFF"},
        {"file cut in half", Bytes(good.begin(), good.begin() + long(good.size() / 2)), "truncated"},
        {"RIFF size absurd", Riff({fmt, data}, 0xFFFFFFF0u), "truncated"},
        {"data size absurd", Riff({fmt, Chunk("data", Samples16({1}), 0xFFFFFFFFu)}), "claims 4294967295"},
        {"data one byte past the end", Riff({fmt, Chunk("data", Samples16({1, 2}), 6)}), "only 4 remain"},
        {"fmt size absurd", Riff({Chunk("fmt ", Bytes(16, 0), 0x7FFFFFFFu), data}), "claims"},
        {"fmt too short", Riff({Chunk("fmt ", Bytes(8, 0)), data}), "needs at least 16"},
        {"no fmt", Riff({data}), "no fmt"},
        {"no data", Riff({fmt}), "no data"},
        {"two data chunks", Riff({fmt, data, data}), "more than one data"},
        {"empty data", Riff({fmt, Chunk("data", {})}), "no samples"},
        {"half a frame", Riff({fmt, Chunk("data", Bytes{1, 2, 3})}), "whole number"},
        {"float samples", Riff({Fmt({.tag = 3, .bits = 32}), data}), "neither integer PCM"},
        {"24-bit", Riff({Fmt({.bits = 24}), data}), "24-bit"},
        {"no channels", Riff({Fmt({.channels = 0}), data}), "0 channels"},
        {"six channels", Riff({Fmt({.channels = 6}), data}), "6 channels"},
        {"zero rate", Riff({Fmt({.rate = 0}), data}), "sample rate 0"},
        {"lying block align", Riff({Fmt({.blockAlign = 64}), data}), "block align 64"},
        {"unknown sub-format", Riff({Fmt({.subFormat = 1, .badGuid = true}), data}), "sub-format"},
        {"extensible float", Riff({Fmt({.bits = 32, .subFormat = 3}), data}), "neither integer PCM"},
        {"stereo ADPCM", Riff({ImaFmt(2), adpcm}), "2-channel IMA ADPCM"},
        {"3-bit ADPCM", Riff({ImaFmt(1, 8, {}, 3), adpcm}), "3-bit"},
        {"ADPCM block too small", Riff({ImaFmt(1, 4, 1), adpcm}), "leaves no room"},
        {"ADPCM samples per block wrong", Riff({ImaFmt(1, 8, 10), adpcm}), "samples per block 10"},
        {"ADPCM fmt without samples per block", Riff({Fmt({.tag = 0x11, .bits = 4, .blockAlign = 8}), adpcm}),
         "too short"},
        {"ADPCM step index out of range", Riff({ImaFmt(), Chunk("data", Bytes{0, 0, 89, 0, 0x11})}), "step index 89"},
        {"ADPCM last block cut inside its header", Riff({ImaFmt(), Chunk("data", Bytes{0, 0, 0, 0, 0x11, 0, 0, 0, 1, 2})}),
         "shorter than its header"},
        {"ADPCM fact past the data", Riff({ImaFmt(), Fact(100), adpcm}), "fact chunk claims 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture capture;
        // A heap copy of the exact size, so that any read past the end trips ASan.
        Bytes exact(c.bytes.begin(), c.bytes.end());
        EXPECT_FALSE(DecodeWav(exact, "Sounds/Bad"));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(capture.Contains("\"Sounds/Bad\"")) << capture.Lines()[0].text;
        EXPECT_TRUE(capture.Contains(c.reason)) << capture.Lines()[0].text;
    }
}

TEST(AudioClip, EveryTruncationOfARealFileFailsOrStaysInBounds) {
    Bytes file = ReadFile("tests/fixtures/sounds/Footstep_Stone1.wav");
    ASSERT_GT(file.size(), 44u);
    ScopedLogCapture capture;
    for (size_t n = 0; n < 200; ++n) {
        Bytes cut(file.begin(), file.begin() + long(n));
        EXPECT_FALSE(DecodeWav(cut, "cut")) << n;
        // Also with a RIFF size patched to agree with the cut: then only the inner sizes can lie.
        if (n >= 8) {
            uint32_t riff = uint32_t(n - 8);
            for (int i = 0; i < 4; ++i) cut[4 + i] = uint8_t(riff >> (8 * i));
            EXPECT_FALSE(DecodeWav(cut, "patched")) << n;
        }
    }
}

}  // namespace isle
