#pragma once
// Where world labels (names over heads) must not go: over the glyphs of the
// UI's texts (the fall feed, a hint, a title), and over each other. The HUD's
// words matter more than a name, so a label that would cross one is left out
// for that frame; a name that would cross a nearer one moves up above it.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Font.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TextLayout.h"

namespace isle::render {

struct ScreenBox {
    glm::vec2 lo{0.0f}, hi{0.0f};  // framebuffer pixels, y up
};

// The box the glyphs of a laid-out text cover, grown by `padding` pixels on each side.
ScreenBox GlyphBox(const TextLayoutResult& text, float padding);
// The glyph boxes of the UI's visible texts, each grown by a quarter of its line height.
std::vector<ScreenBox> UiTextBoxes(Font& font, const std::vector<UiItem>& ui);
// The same from texts laid out already: laidOut[i] is ui[i]'s layout (empty for all but texts).
std::vector<ScreenBox> UiTextBoxes(const std::vector<UiItem>& ui, const std::vector<TextLayoutResult>& laidOut);
bool Crosses(const ScreenBox& box, const std::vector<ScreenBox>& keepOff);
// How far up a label's box must move to stand clear of the boxes of nearer
// labels (`taken`), so that names of figures standing together stack instead
// of printing over each other. Gives up after `maxSteps` moves: a crowd's
// far names then overlap rather than tower over the scene.
float StackShift(ScreenBox box, const std::vector<ScreenBox>& taken, int maxSteps);

}  // namespace isle::render
