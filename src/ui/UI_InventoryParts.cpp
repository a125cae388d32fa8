// The field lists of the inventory bar's row and button parts.

#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "ui/UI_Arrow.h"
#include "ui/UI_Item.h"

namespace isle {

void UI_Item::VisitFields(FieldVisitor& v) {
    v("icon", icon);
    v("text", text);
}

void UI_Arrow::VisitFields(FieldVisitor& v) {
    v("icon", icon);
    v("text", text);
    v("button", button);
}

}  // namespace isle
