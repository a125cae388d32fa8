/*
 * Lists a text's fields for visitors and caches its parsed lines beside the markup they came from.
 */
#include "platform/ui/UiText.h"

namespace isle {

void UiText::VisitFields(FieldVisitor& v) {
    VisitGraphicFields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("align", align);
    v("verticalAlign", verticalAlign);
    v("bold", bold);
    v("outline", outline);
}

const std::shared_ptr<const std::vector<RichTextLine>>& UiText::lines() const {
    // The null test gets an empty text parsed too, since parsedFrom_ starts out equal to it.
    if (!lines_ || parsedFrom_ != text) {
        parsedFrom_ = text;
        lines_ = std::make_shared<const std::vector<RichTextLine>>(ParseRichText(text));
    }
    return lines_;
}

}  // namespace isle
