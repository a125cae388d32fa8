#pragma once
// Lays out marked-up text (see TextMarkup.h) with a Font into glyph quads in
// screen pixels (y up), aligned inside a rectangle. A zero-sized rectangle
// aligns around its position: centred, bottom-aligned text sits on it.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Font.h"
#include "platform/render/RenderTypes.h"

namespace isle::render {

struct GlyphQuad {
    glm::vec2 lo{0.0f}, hi{0.0f};      // screen pixels, y up
    glm::vec2 uvLo{0.0f}, uvHi{0.0f};  // atlas pixels; uvLo is the bitmap's top-left
    bool bold = false;
};

struct TextPlacement {
    glm::vec2 position{0.0f};  // lower-left of the rectangle
    glm::vec2 size{0.0f};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    glm::vec2 extent{0.0f};  // width of the widest line, total height
    int lineCount = 0;
};

// `lineHeight` in pixels. Rasterises glyphs it has not seen yet.
TextLayoutResult LayoutText(Font& font, std::string_view markup, float lineHeight, const TextPlacement& where,
                            bool boldAll = false);

}  // namespace isle::render
