#pragma once
// Base of the widgets that draw something (images, texts): a colour with
// alpha, and whether a pointer that lands on it stops there (raycastTarget).
// A graphic needs a RectTransform on its object, and a canvas above it, to be
// drawn or hit. The kinds are UiImage and UiText only (the constructor is
// theirs), so that the UI walk can tell a graphic by its exact type.

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace isle {

class UiGraphic : public Component {
public:
    glm::vec4 colour{1.0f};   // straight (not premultiplied) RGBA, 0..1
    bool raycastTarget = true;

    float alpha() const { return colour.a; }
    void SetAlpha(float a) { colour.a = a; }

protected:
    void VisitGraphicFields(FieldVisitor& v) {
        v("colour", colour);
        v("raycastTarget", raycastTarget);
    }

private:
    friend class UiImage;
    friend class UiText;
    UiGraphic() = default;
};

// The component as a graphic, or null: two type comparisons, where a cast
// would search the class hierarchy of every component the walk passes.
const UiGraphic* AsGraphic(const Component* c);

}  // namespace isle
