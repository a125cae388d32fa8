#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace isle {

void SafeArea::Apply() {
    // The parent's placement, found as RectTransform::Place finds it.
    UiPlacement parent;
    parent.unitScale = float(world().screen().height) / Canvas::kReferenceResolution.y;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (const auto* rt = o.GetComponent<RectTransform>()) {
            parent = rt->Place();
            break;
        }
        if (const Canvas* c = o.GetComponent<Canvas>(); c && c->enabled() && c->isRoot()) {
            parent = UiPlacement::OfCanvas(*c);
            break;
        }
    }
    ApplyIn(parent);
}

void SafeArea::ApplyIn(const UiPlacement& parent) {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    rect->anchorMin = glm::vec2(0.0f);
    rect->anchorMax = glm::vec2(1.0f);
    rect->pivot = glm::vec2(0.5f);
    if (parent.worldSpace || parent.unitScale <= 0) {
        rect->sizeDelta = rect->anchoredPosition = glm::vec2(0.0f);
        return;
    }
    // Insets are screen pixels; the rect is in reference units. A bad value
    // from a platform (negative, not a number) counts as no inset.
    const SafeInsets& in = world().safeInsets();
    auto units = [&](float px) { return px > 0 ? px / parent.unitScale : 0.0f; };  // NaN > 0 is false
    const float l = units(in.left), r = units(in.right), t = units(in.top), b = units(in.bottom);
    rect->sizeDelta = -glm::vec2(l + r, t + b);
    rect->anchoredPosition = glm::vec2(l - r, b - t) * 0.5f;
}

}  // namespace isle
