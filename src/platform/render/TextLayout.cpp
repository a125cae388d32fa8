/*
 * Turns marked-up text into positioned glyph quads in two passes. ParseMarkup splits the text into
 * lines of runs; the first pass walks each line with a pen, adding quads to one flat list and
 * noting each line's range and width. The second shifts each range into the placement rectangle.
 * It has to come after, because horizontal alignment needs the finished line width and vertical
 * alignment can need the total height.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/TextMarkup.h"

namespace isle::render {
namespace {

// Faux bold thickens strokes, so its glyphs need a little more room.
constexpr float kBoldExtraAdvance = 0.04f;  // of the line height

}  // namespace

TextLayoutResult LayoutText(Font& font, std::string_view markup, float lineHeight, const TextPlacement& where,
                            bool boldAll) {
    TextLayoutResult result;
    // This early result has a line count of 0, whereas empty markup still counts as one line.
    if (!font.IsLoaded() || lineHeight <= 0.0f) return result;
    const std::vector<TextLine> lines = ParseMarkup(markup, boldAll);
    const float k = lineHeight / Font::kBasePixels;

    struct LineQuads {
        size_t first = 0, count = 0;
        float width = 0.0f;
    };
    std::vector<LineQuads> placed;
    // Pass 1: quads relative to the line's pen start at x = 0 and its baseline at y = 0.
    for (const TextLine& line : lines) {
        LineQuads lq{result.quads.size(), 0, 0.0f};
        float pen = 0.0f;
        char32_t previous = 0;
        for (const TextRun& run : line)
            for (char32_t cp : run.text) {
                const Glyph* g = font.GetGlyph(cp);
                if (!g) continue;
                // A character without a glyph leaves `previous` alone, so its neighbours kern as
                // if they were adjacent.
                if (previous) pen += font.Kerning(previous, cp) * k;
                previous = cp;
                if (g->atlasSize.x > 0) {
                    GlyphQuad q;
                    // Glyph offsets count downward from the baseline, so y is negated: offset -20,
                    // height 24 and k 0.5 span -2 to 10.
                    q.lo = {pen + g->offset.x * k, -(g->offset.y + float(g->atlasSize.y)) * k};
                    q.hi = {pen + (g->offset.x + float(g->atlasSize.x)) * k, -g->offset.y * k};
                    q.uvLo = glm::vec2(g->atlasPos);
                    q.uvHi = glm::vec2(g->atlasPos + g->atlasSize);
                    q.bold = run.bold;
                    result.quads.push_back(q);
                }
                pen += g->advance * k + (run.bold ? kBoldExtraAdvance * lineHeight : 0.0f);
            }
        lq.count = result.quads.size() - lq.first;
        lq.width = pen;
        placed.push_back(lq);
        result.extent.x = std::max(result.extent.x, pen);
    }
    result.lineCount = int(lines.size());
    result.extent.y = lineHeight * float(lines.size());

    // Pass 2: align. The first baseline sits one ascent below the block's top.
    const float top = [&] {
        switch (where.vAlign) {
            case VAlign::Top: return where.position.y + where.size.y;
            // Position 0, size 100 and text height 40 give a top of 70, so the block fills 30 to
            // 70.
            case VAlign::Middle: return where.position.y + 0.5f * (where.size.y + result.extent.y);
            case VAlign::Bottom: return where.position.y + result.extent.y;
        }
        return where.position.y + where.size.y;
    }();
    // Ascent and descent share out the line height: 24 and 8 at line height 16 put the baseline 12
    // below the line's top.
    const float ascent = font.Ascent() / (font.Ascent() + font.Descent()) * lineHeight;
    for (size_t i = 0; i < placed.size(); ++i) {
        const LineQuads& lq = placed[i];
        float x = where.position.x;
        if (where.hAlign == HAlign::Center) x += 0.5f * (where.size.x - lq.width);
        if (where.hAlign == HAlign::Right) x += where.size.x - lq.width;
        const float baseline = top - ascent - lineHeight * float(i);
        for (size_t q = lq.first; q < lq.first + lq.count; ++q) {
            result.quads[q].lo += glm::vec2(x, baseline);
            result.quads[q].hi += glm::vec2(x, baseline);
        }
    }
    return result;
}

}  // namespace isle::render
