#pragma once
// A picture on the UI, tinted by its colour; with no picture, a plain
// rectangle of its colour (an invisible one, alpha 0, still catches pointers:
// the usual way to make a touch area).

#include <memory>

#include "platform/content/AssetTypes.h"
#include "platform/ui/UiGraphic.h"

namespace isle {

class UiImage final : public UiGraphic {
    ISLE_COMPONENT(UiImage)
    std::shared_ptr<const Image> picture;  // shared with the resource cache; may be null

    void VisitFields(FieldVisitor& v) override {
        VisitGraphicFields(v);
        v("picture", picture);
    }
};

}  // namespace isle
