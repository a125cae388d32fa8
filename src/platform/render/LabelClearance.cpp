/*
 * Finds the pixel boxes that UI glyphs cover and keeps world labels clear of them. UiTextBoxes
 * gathers the boxes to avoid, Crosses tests a label's box against such a list, and StackShift
 * finds how far up a label must go to clear those already placed. Nothing is kept between calls.
 */
#include "platform/render/LabelClearance.h"

#include <algorithm>
#include <limits>

namespace isle::render {

ScreenBox GlyphBox(const TextLayoutResult& text, float padding) {
    // Without glyphs, lo and hi would stay at their inverted start values.
    if (text.quads.empty()) return {};
    ScreenBox box{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const GlyphQuad& q : text.quads) {
        box.lo = glm::min(box.lo, q.lo);
        box.hi = glm::max(box.hi, q.hi);
    }
    box.lo -= padding;
    box.hi += padding;
    return box;
}

std::vector<ScreenBox> UiTextBoxes(Font& font, const std::vector<UiItem>& ui) {
    // Skipped items keep an empty layout, so index i pairs the same item in both lists.
    std::vector<TextLayoutResult> laidOut(ui.size());
    if (!font.IsLoaded()) return {};
    for (size_t i = 0; i < ui.size(); ++i) {
        const UiItem& item = ui[i];
        if (item.kind != UiItem::Kind::Text || item.text.empty() || item.colour.a <= 0.0f) continue;
        const TextPlacement where{item.position, item.size, item.hAlign, item.vAlign};
        laidOut[i] = LayoutText(font, item.text, item.fontSize, where, item.bold);
    }
    return UiTextBoxes(ui, laidOut);
}

std::vector<ScreenBox> UiTextBoxes(const std::vector<UiItem>& ui, const std::vector<TextLayoutResult>& laidOut) {
    std::vector<ScreenBox> boxes;
    for (size_t i = 0; i < ui.size() && i < laidOut.size(); ++i) {
        const UiItem& item = ui[i];
        if (item.kind != UiItem::Kind::Text || item.colour.a <= 0.0f || laidOut[i].quads.empty()) continue;
        // A rotated text is rare on the HUD; its unrotated box is close enough to keep names off it.
        boxes.push_back(GlyphBox(laidOut[i], item.fontSize * 0.25f));
    }
    return boxes;
}

namespace {
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}
}  // namespace

bool Crosses(const ScreenBox& box, const std::vector<ScreenBox>& keepOff) {
    return std::any_of(keepOff.begin(), keepOff.end(), [&](const ScreenBox& k) { return Overlap(box, k); });
}

// Each step lifts the box by the largest overlap and tests again, as the new place may hit another
// box. A box at y 0 to 10 against 5 to 15 and 14 to 24 moves 15, then 9, and returns 24.
float StackShift(ScreenBox box, const std::vector<ScreenBox>& taken, int maxSteps) {
    float shift = 0.0f;
    for (int step = 0; step < maxSteps; ++step) {
        float up = 0.0f;
        for (const ScreenBox& t : taken)
            if (Overlap(box, t)) up = std::max(up, t.hi.y - box.lo.y);
        if (up <= 0.0f) return shift;
        box.lo.y += up;
        box.hi.y += up;
        shift += up;
    }
    // Still blocked after the last step: the label stays where it was, not part of the way up.
    return Crosses(box, taken) ? 0.0f : shift;
}

}  // namespace isle::render
