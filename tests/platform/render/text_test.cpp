#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/GlyphWarmup.h"
#include "platform/render/LabelClearance.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextMarkup.h"

namespace isle::render {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string Describe(const std::vector<TextLine>& lines) {
    // "[b:Name][ fell]|[7/8]" - runs in brackets, bold ones marked, lines split by '|'.
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '|';
        for (const TextRun& run : lines[i]) {
            out += run.bold ? "[b:" : "[";
            for (char32_t c : run.text) out += c < 128 ? char(c) : '?';
            out += ']';
        }
    }
    return out;
}

TEST(TextMarkup, ParsesBoldRunsAndLineBreaks) {
    struct Case {
        const char* markup;
        const char* expected;
    };
    const Case cases[] = {
        {"<b>Name</b> fell down!\n7/8", "[b:Name][ fell down!]|[7/8]"},
        {"a<b>b<b>c</b>d</b>e", "[a][b:bcd][e]"},                 // nested bold stays on until the last close
        {"<B>loud</B>", "[b:loud]"},
        {"x < y <i>z</i>", "[x < y <i>z</i>]"},                  // other tags are text
        {"</b>stray", "[stray]"},
        {"two\\nlines\r\n", "[two]|[lines]|"},                   // content strings spell the break as \n
        {"", ""},
        {"\n", "|"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseMarkup(c.markup)), c.expected) << c.markup;
    EXPECT_EQ(Describe(ParseMarkup("all <b>of</b> it", true)), "[b:all of it]");
}

TEST(TextMarkup, DecodesUtf8AndReplacesBrokenBytes) {
    const auto lines = ParseMarkup("Олег 小明\xff" "a\xe2\x82");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 1u);
    EXPECT_EQ(lines[0][0].text, std::u32string(U"Олег 小明\uFFFDa\uFFFD\uFFFD"));
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!font_.Load(kFontPath)) GTEST_SKIP() << "font " << kFontPath << " not installed";
    }
    Font font_;
};

TEST_F(FontTest, AlignsLinesInsideTheRectangle) {
    const TextPlacement left{{100, 200}, {400, 100}, HAlign::Left, VAlign::Top};
    TextPlacement right = left;
    right.hAlign = HAlign::Right;
    TextPlacement centre = left;
    centre.hAlign = HAlign::Center;
    centre.vAlign = VAlign::Middle;

    const auto l = LayoutText(font_, "Hi\nthere", 32, left);
    const auto r = LayoutText(font_, "Hi\nthere", 32, right);
    const auto c = LayoutText(font_, "Hi\nthere", 32, centre);
    ASSERT_EQ(l.quads.size(), 7u);  // one per visible glyph
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_FLOAT_EQ(l.extent.y, 64.0f);

    auto minX = [](const TextLayoutResult& t) {
        float m = 1e9f;
        for (const auto& q : t.quads) m = std::min(m, q.lo.x);
        return m;
    };
    auto maxX = [](const TextLayoutResult& t) {
        float m = -1e9f;
        for (const auto& q : t.quads) m = std::max(m, q.hi.x);
        return m;
    };
    auto maxY = [](const TextLayoutResult& t) {
        float m = -1e9f;
        for (const auto& q : t.quads) m = std::max(m, q.hi.y);
        return m;
    };
    // Quads include the distance field's margin around the ink.
    const float margin = float(Font::kSdfPadding) * 32.0f / Font::kBasePixels;
    EXPECT_NEAR(minX(l) + margin, 100.0f, 3.0f);
    EXPECT_NEAR(maxX(r) - margin, 500.0f, 3.0f);
    EXPECT_NEAR(0.5f * (minX(c) + maxX(c)), 300.0f, 4.0f);
    // Top-aligned text hangs from the top edge (y up: the top is at 300).
    EXPECT_LE(maxY(l) - margin, 300.0f + 1.0f);
    EXPECT_GT(maxY(l) - margin, 300.0f - 16.0f);
    EXPECT_LT(maxY(c), maxY(l));
    // The first line is above the second.
    EXPECT_GT(l.quads[0].lo.y, l.quads[2].hi.y - 8.0f);
}

TEST_F(FontTest, BoldRunsAreMarkedAndWider) {
    const TextPlacement at{{0, 0}, {0, 0}, HAlign::Left, VAlign::Bottom};
    const auto plain = LayoutText(font_, "Name", 40, at);
    const auto bold = LayoutText(font_, "<b>Name</b>", 40, at);
    ASSERT_EQ(bold.quads.size(), 4u);
    EXPECT_TRUE(std::all_of(bold.quads.begin(), bold.quads.end(), [](const GlyphQuad& q) { return q.bold; }));
    EXPECT_FALSE(plain.quads[0].bold);
    EXPECT_GT(bold.extent.x, plain.extent.x);
}

TEST_F(FontTest, AtlasGrowsForNewScriptsAndKeepsPlacedGlyphs) {
    const Glyph* a = font_.GetGlyph(U'A');
    ASSERT_NE(a, nullptr);
    const Glyph first = *a;
    const glm::ivec2 startSize = font_.AtlasSize();
    const uint64_t revision = font_.Revision();
    const uint64_t generation = font_.LayoutGeneration();
    const TextLayoutResult before = LayoutText(font_, "Ax <b>12</b>", 30, {{5, 5}, {200, 40}});
    // Hundreds of Han characters cannot fit the starting atlas.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) ASSERT_NE(font_.GetGlyph(cp), nullptr);
    for (char32_t cp : std::u32string(U"Олегさくら민준")) {
        const Glyph* g = font_.GetGlyph(cp);
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->atlasSize.x, 0) << "no bitmap for U+" << std::hex << uint32_t(cp);
    }
    EXPECT_GT(font_.AtlasSize().y, startSize.y);
    EXPECT_GT(font_.Revision(), revision);
    EXPECT_EQ(font_.GetGlyph(U'A')->atlasPos, first.atlasPos);
    // Texts laid out before the growth stay valid (the renderer keeps them
    // for as long as the generation holds): laying out again gives the same.
    EXPECT_EQ(font_.LayoutGeneration(), generation);
    const TextLayoutResult after = LayoutText(font_, "Ax <b>12</b>", 30, {{5, 5}, {200, 40}});
    ASSERT_EQ(after.quads.size(), before.quads.size());
    for (size_t i = 0; i < after.quads.size(); ++i) {
        EXPECT_EQ(after.quads[i].lo, before.quads[i].lo);
        EXPECT_EQ(after.quads[i].uvLo, before.quads[i].uvLo);
        EXPECT_EQ(after.quads[i].uvHi, before.quads[i].uvHi);
    }
    // The glyph's texels survived the growth: its field rises above the edge value inside the stroke.
    const auto& px = font_.AtlasPixels();
    int inside = 0;
    for (int y = 0; y < first.atlasSize.y; ++y)
        for (int x = 0; x < first.atlasSize.x; ++x)
            inside += px[size_t((first.atlasPos.y + y) * Font::kAtlasWidth + first.atlasPos.x + x)] > 128;
    EXPECT_GT(inside, 10);
    ASSERT_TRUE(font_.Load(kFontPath));
    EXPECT_NE(font_.LayoutGeneration(), generation);
}

// Once a glyph did not fit, the atlas takes no new glyph at all, not even
// one that would fit a gap left on the last shelf; blank glyphs need no room
// and are still given. So a text laid out earlier never lays out differently.
TEST_F(FontTest, AFullAtlasTakesNoNewGlyphEver) {
    ScopedLogCapture capture;
    char32_t cp = 0x4E00;
    while (font_.GetGlyph(cp) && cp < 0x4E00 + 2000) ++cp;
    ASSERT_LT(cp, 0x4E00 + 2000) << "the atlas never filled";
    EXPECT_EQ(font_.AtlasSize().y, Font::kMaxAtlasHeight);
    const uint64_t revision = font_.Revision();
    EXPECT_EQ(font_.GetGlyph(U'.'), nullptr);
    EXPECT_EQ(font_.GetGlyph(cp), nullptr);
    ASSERT_NE(font_.GetGlyph(U' '), nullptr);
    EXPECT_EQ(font_.Revision(), revision);
    EXPECT_EQ(capture.Count("glyph atlas is full"), 1u);
    EXPECT_EQ(font_.WarmSome(10), 0);
    EXPECT_EQ(font_.GlyphsToWarm(), 0u);
}

// A large face queues the printable Latin-1 characters for warming; glyphs a
// text asked for first are skipped, and a warmed glyph is there when asked.
TEST_F(FontTest, WarmingRasterisesQueuedGlyphsAheadOfNeed) {
    EXPECT_EQ(font_.GlyphsToWarm(), size_t(0x7F - 0x20 + 0x100 - 0xA0));
    // Digits and letters come first.
    ASSERT_NE(font_.GetGlyph(U'1'), nullptr);  // the second in the queue
    EXPECT_EQ(font_.WarmSome(3), 3);
    EXPECT_EQ(font_.GlyphCount(), 4u);  // '1' asked for; '0', '2' and '3' warmed
    for (char32_t c : std::u32string(U"0123")) EXPECT_NE(font_.GetGlyph(c), nullptr);
    EXPECT_EQ(font_.GlyphCount(), 4u);
    EXPECT_EQ(font_.GlyphsToWarm(), size_t(0x7F - 0x20 + 0x100 - 0xA0) - 4);
    EXPECT_EQ(font_.WarmSome(58), 58);  // the rest of the digits and letters
    for (char32_t c : std::u32string(U"9AZaz")) EXPECT_NE(font_.GetGlyph(c), nullptr);
    EXPECT_EQ(font_.GlyphCount(), 62u);
    while (font_.WarmSome(50) > 0) {
    }
    EXPECT_EQ(font_.GlyphsToWarm(), 0u);
    const uint64_t revision = font_.Revision();
    for (char32_t c : std::u32string(U"Zé~ÿ")) EXPECT_NE(font_.GetGlyph(c), nullptr);
    EXPECT_EQ(font_.Revision(), revision) << "a warmed glyph was rasterised again";
}

// The warm-up fits in what is left of the frame: it starts a glyph only when
// the frame's time so far plus what a glyph has been taking is within the
// budget, and learns from how long glyphs take.
TEST_F(FontTest, WarmupSpendsOnlyTheFramesSpareTime) {
    struct Case {
        double frameSoFarMs, glyphMs;
        int warmed;
    } cases[] = {
        {7.0, 1.0, 0},  // past the budget already
        {2.0, 1.0, 4},  // 2+1, 3+1, 4+1, 5+1 fit; 6+1 does not
        {0.0, 4.0, 2},  // the first takes 4 (estimate 1.75): 4+1.75 fits, 8+ does not
    };
    // A clock that moves by one glyph's time each time it is read.
    static double now, step;
    for (const Case& c : cases) {
        GlyphWarmup warmup(6.0);
        now = 100.0 + c.frameSoFarMs;
        step = c.glyphMs;
        const auto clock = [] { return std::exchange(now, now + step); };
        EXPECT_EQ(warmup.Spend(font_, 100.0, clock), c.warmed) << c.frameSoFarMs << " " << c.glyphMs;
    }
}

TEST(Font, MissingFileLogsOnceAndLaysOutNothing) {
    ScopedLogCapture capture;
    Font font;
    EXPECT_FALSE(font.Load("/nonexistent/dir/missing.ttf"));
    EXPECT_EQ(capture.Count("/nonexistent/dir/missing.ttf"), 1u);
    EXPECT_EQ(font.GetGlyph(U'A'), nullptr);
    EXPECT_TRUE(LayoutText(font, "anything", 20, {}).quads.empty());
}

// Names over heads keep off the HUD's words, judged by where the glyphs are,
// not by the text's rectangle: a short feed line in a wide box leaves the
// rest of the box to the names.
TEST_F(FontTest, LabelsKeepOffTheGlyphsOfUiTexts) {
    // A 1080 x 2340 screen: the feed at the top left, a hint band below it, an empty and a hidden text.
    std::vector<UiItem> ui = {
        UiItem::Text({60, 2000}, {1000, 180}, "<b>Liam</b> fell down!\n7/8", 64, glm::vec4(1), HAlign::Left,
                     VAlign::Middle),
        UiItem::Text({60, 1700}, {960, 180}, "Walk into the tree", 60, glm::vec4(1), HAlign::Center, VAlign::Middle),
        UiItem::Text({0, 0}, {1080, 2340}, "", 60),
        UiItem::Text({0, 0}, {1080, 2340}, "hidden", 60, glm::vec4(1, 1, 1, 0)),
        UiItem::Quad({0, 0}, {1080, 2340}, glm::vec4(1)),
    };
    const std::vector<ScreenBox> keepOff = UiTextBoxes(font_, ui);
    ASSERT_EQ(keepOff.size(), 2u) << "only drawn texts with glyphs";
    auto label = [&](glm::vec2 at) {
        return GlyphBox(LayoutText(font_, "Player", 48, {at, {0, 0}, HAlign::Center, VAlign::Bottom}), 0);
    };
    const struct {
        glm::vec2 at;
        bool crosses;
        const char* where;
    } cases[] = {
        {{200, 2060}, true, "on the feed's first line"},
        {{540, 1760}, true, "on the hint"},
        {{900, 2100}, false, "in the feed's box, right of its short lines"},
        {{540, 1200}, false, "over the figure in the middle"},
        {{540, 1725}, true, "just under the hint, within its margin"},
        {{540, 1600}, false, "well under the hint"},
    };
    for (const auto& c : cases) EXPECT_EQ(Crosses(label(c.at), keepOff), c.crosses) << c.where;
}

// Names of figures standing together stack upward instead of printing over
// each other; a crowd stops stacking after a few and then overlaps.
TEST(LabelStacking, AFartherNameMovesUpJustClearOfTheNearerOnes) {
    const ScreenBox a{{100, 100}, {200, 120}}, b{{150, 120}, {250, 140}}, c{{100, 140}, {200, 160}};
    const struct {
        ScreenBox box;
        std::vector<ScreenBox> taken;
        int maxSteps;
        float shift;
        const char* what;
    } cases[] = {
        {{{300, 100}, {400, 120}}, {a}, 3, 0.0f, "beside it: stays"},
        {{{120, 95}, {220, 115}}, {a}, 3, 25.0f, "overlapping from below: moves to its top"},
        {{{120, 130}, {220, 150}}, {a}, 3, 0.0f, "touching nothing above it: stays"},
        {{{120, 95}, {220, 115}}, {a, b}, 3, 45.0f, "a second name in the way: above both"},
        {{{120, 95}, {220, 115}}, {a, b, c}, 3, 65.0f, "three in the way: above all three"},
        {{{120, 95}, {220, 115}}, {a, b, c}, 2, 0.0f, "more than it may climb: stays and overlaps"},
    };
    for (const auto& t : cases) EXPECT_FLOAT_EQ(StackShift(t.box, t.taken, t.maxSteps), t.shift) << t.what;
}

}  // namespace
}  // namespace isle::render
