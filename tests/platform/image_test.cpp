#include <gtest/gtest.h>

#include <tuple>

#include "platform/content/AssetFiles.h"
#include "platform/content/Image.h"
#include "platform/core/Log.h"
#include "platform/prefs/TempDir.h"

namespace isle {
namespace {

// Three by two, every byte different, alpha from opaque to fully clear.
Image SmallImage() {
    Image image{3, 2, {}, "small"};
    for (int i = 0; i < 3 * 2 * 4; ++i) image.rgba.push_back(std::uint8_t(i * 11));
    image.rgba[3] = 255;
    image.rgba[7] = 0;
    return image;
}

TEST(Image, EncodeThenDecodeGivesTheSamePixels) {
    const Image image = SmallImage();
    auto png = EncodePng(image);
    ASSERT_TRUE(png);
    auto back = DecodePng(*png, "memory");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, image.rgba);
    EXPECT_EQ(back->name, "memory");

    testutil::TempDir dir;
    ASSERT_TRUE(WritePng(image, dir / "small.png"));
    auto bytes = AssetFiles(dir.Path()).ReadBytes("small", {"png"});
    ASSERT_TRUE(bytes);
    auto fromFile = DecodePng(*bytes, "small.png");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->rgba, image.rgba);
}

TEST(Image, AGreyPngComesOutAsRgba) {
    auto bytes = AssetFiles("tests/fixtures/assets").ReadBytes("Icons/Gray", {"png"});
    ASSERT_TRUE(bytes);
    auto image = DecodePng(*bytes, "Icons/Gray");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->rgba.size(), 2u * 2u * 4u);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255};
    EXPECT_EQ(image->rgba, expected);
}

TEST(Image, CorruptBytesGiveNothingAndOneErrorNamingTheFile) {
    const std::vector<std::uint8_t> good = *EncodePng(SmallImage());
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<std::uint8_t> badSignature = good;
    badSignature[1] = 'X';
    std::vector<std::uint8_t> zeroWidth = good;
    std::fill(zeroWidth.begin() + 16, zeroWidth.begin() + 20, 0);  // IHDR width
    std::vector<std::uint8_t> garbage(good.begin(), good.begin() + 8);
    for (int i = 0; i < 200; ++i) garbage.push_back(std::uint8_t(i * 37 + 5));

    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"bad signature", badSignature},
        {"truncated", truncated},
        {"zero width", zeroWidth},
        {"garbage after signature", garbage},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ScopedLogCapture capture;
        EXPECT_EQ(DecodePng(bytes, std::string("Icons/") + name), std::nullopt);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(capture.Contains(std::string("Icons/") + name));
    }
}

// Empty data chunks are legal and carry nothing; the decoder's library once
// copied the first of them into a null buffer.
TEST(Image, EmptyDataChunksAreSkippedAndOnlyEmptyOnesDecodeToNothing) {
    const std::vector<std::uint8_t> good = *EncodePng(SmallImage());
    constexpr long kAfterHeader = 33;  // signature and IHDR
    const std::uint8_t emptyIdat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    std::vector<std::uint8_t> leading(good.begin(), good.begin() + kAfterHeader);
    leading.insert(leading.end(), std::begin(emptyIdat), std::end(emptyIdat));
    leading.insert(leading.end(), good.begin() + kAfterHeader, good.end());
    auto image = DecodePng(leading, "Icons/Leading");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, SmallImage().rgba);

    std::vector<std::uint8_t> onlyEmpty(good.begin(), good.begin() + kAfterHeader);
    onlyEmpty.insert(onlyEmpty.end(), std::begin(emptyIdat), std::end(emptyIdat));
    onlyEmpty.insert(onlyEmpty.end(), good.end() - 12, good.end());  // IEND
    ScopedLogCapture capture;
    EXPECT_EQ(DecodePng(onlyEmpty, "Icons/OnlyEmpty"), std::nullopt);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("Icons/OnlyEmpty"));
}

// Found by fuzzing: the decoder's library copied an empty data chunk whose
// CRC was cut off into a null buffer, and grew its buffer to whatever length
// a chunk claimed (2 GB for a 50-byte file) before looking for the bytes.
TEST(Image, ChunksCutShortOrLongerThanTheFileAreRefusedBeforeDecoding) {
    const std::vector<std::uint8_t> good = *EncodePng(SmallImage());
    constexpr long kAfterHeader = 33;  // signature and IHDR
    std::vector<std::uint8_t> cutEmpty(good.begin(), good.begin() + kAfterHeader);
    cutEmpty.insert(cutEmpty.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x89});
    std::vector<std::uint8_t> tooLong(good.begin(), good.begin() + kAfterHeader);
    tooLong.insert(tooLong.end(), {0x7F, 0xFF, 0xFF, 0xFF, 'I', 'D', 'A', 'T'});
    tooLong.insert(tooLong.end(), good.begin() + kAfterHeader + 8, good.end());

    const std::tuple<const char*, std::vector<std::uint8_t>, std::string> cases[] = {
        {"CutEmpty", cutEmpty, "the file is cut short inside the chunk at byte 33"},
        {"TooLong", tooLong, "the chunk at byte 33 claims 2147483647 bytes, the file has " +
                                 std::to_string(tooLong.size() - 33 - 12) + " left"},
    };
    for (const auto& [name, bytes, fragment] : cases) {
        SCOPED_TRACE(name);
        ScopedLogCapture capture;
        EXPECT_EQ(DecodePng(bytes, std::string("Icons/") + name), std::nullopt);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Contains(std::string("Icons/") + name + " as PNG: " + fragment)) << capture.Lines()[0].text;
    }
}

TEST(Image, AnImageWhoseSizeDisagreesWithItsPixelsIsNotWritten) {
    testutil::TempDir dir;
    Image wrong = SmallImage();
    wrong.rgba.pop_back();
    Image negative = SmallImage();
    negative.width = -3;
    negative.height = -2;
    for (const Image& image : {wrong, negative}) {
        ScopedLogCapture capture;
        EXPECT_FALSE(WritePng(image, dir / "wrong.png"));
        EXPECT_EQ(capture.Count("cannot encode small: "), 1u);
        EXPECT_TRUE(capture.Contains("does not match"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "wrong.png"));

    ScopedLogCapture capture;
    EXPECT_FALSE(WritePng(SmallImage(), dir / "no such folder" / "x.png"));
    EXPECT_EQ(capture.Count("cannot write"), 1u);
}

}  // namespace
}  // namespace isle
