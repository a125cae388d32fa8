#pragma once
// One resource row of the inventory bar: the block type's icon and its count.
// Lives on the root of the row template that UI_Inventory clones; the bar
// fills both widgets.

#include "foundation/QVBehaviour.h"

namespace isle {

class UiImage;
class UiText;

class UI_Item : public QVBehaviour {
    ISLE_COMPONENT(UI_Item)
    Ref<UiImage> icon;
    Ref<UiText> text;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace isle
