#pragma once
// A text on the UI, with bold markup and line breaks (RichText.h), drawn in
// its colour (the alpha fades it) at `fontSize` reference pixels per line,
// aligned inside its rect, ringed by `outline` when its alpha is above 0 (a
// text over the open world has no panel to stand out from). Texts do not catch pointers unless asked to, so a
// label over a touch area never swallows the touch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/UiGraphic.h"

namespace isle {

enum class TextAlign : int32_t { Left, Center, Right };
enum class TextVAlign : int32_t { Top, Middle, Bottom };

template <>
struct EnumNames<TextAlign> {
    static constexpr const char* kNames[] = {"Left", "Center", "Right"};
};
template <>
struct EnumNames<TextVAlign> {
    static constexpr const char* kNames[] = {"Top", "Middle", "Bottom"};
};

class UiText final : public UiGraphic {
    ISLE_COMPONENT(UiText)
    UiText() { raycastTarget = false; }

    std::string text;       // markup; assign freely, the parse follows
    float fontSize = 48.0f; // line height in reference pixels
    TextAlign align = TextAlign::Left;
    TextVAlign verticalAlign = TextVAlign::Top;
    bool bold = false;      // the whole text bold, markup or not
    glm::vec4 outline{0.0f}; // ring around the glyphs, straight RGBA; alpha 0: none

    void VisitFields(FieldVisitor& v) override;

    void SetText(std::string value) { text = std::move(value); }
    // The parsed text, re-parsed only when `text` changed since the last call.
    // Shared so that a draw list can hold it without copying.
    const std::shared_ptr<const std::vector<RichTextLine>>& lines() const;

private:
    mutable std::string parsedFrom_;
    mutable std::shared_ptr<const std::vector<RichTextLine>> lines_;
};

}  // namespace isle
