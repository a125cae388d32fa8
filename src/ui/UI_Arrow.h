#pragma once
// One arrow button of the inventory bar: the kind's icon, its count and the
// button that selects it. Lives on the root of the button template that
// UI_Inventory clones; the bar fills the widgets and wires the button.

#include "foundation/QVBehaviour.h"

namespace isle {

class Button;
class UiImage;
class UiText;

class UI_Arrow : public QVBehaviour {
    ISLE_COMPONENT(UI_Arrow)
    Ref<UiImage> icon;
    Ref<UiText> text;
    Ref<Button> button;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace isle
