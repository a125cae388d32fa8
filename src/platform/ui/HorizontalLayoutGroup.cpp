/*
 * Lays out a row by moving a cursor `x` across the object's rect and rewriting each child's
 * anchors, sizeDelta and anchoredPosition. Apply works out the object's own placement first;
 * ApplyIn takes one already known. Packing right adds a measuring pass to find the starting point,
 * then shares the same placing loop.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace isle {

void HorizontalLayoutGroup::VisitFields(FieldVisitor& v) {
    v("padding", padding);
    v("spacing", spacing);
    v("childAlignment", childAlignment);
    v("packRight", packRight);
}

float HorizontalLayoutGroup::Apply() {
    auto* own = GetComponent<RectTransform>();
    return own ? ApplyIn(own->Place()) : 0.0f;
}

float HorizontalLayoutGroup::ApplyIn(const UiPlacement& own) {
    // Children are placed in this object's own space, whose origin is its pivot.
    const UiRect& rect = own.rect;
    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;

    float x = rect.min.x + left;
    if (packRight) {
        // Start where the children, laid end to end, finish at the right edge.
        float width = 0.0f;
        int placed = 0;
        // Must skip the same children as the placing loop below, or the row would miss the right
        // edge.
        for (Transform* t : transform().children()) {
            GameObject& child = t->gameObject();
            auto* rt = child.activeSelf() ? child.GetComponent<RectTransform>() : nullptr;
            if (!rt) continue;
            width += rt->PlaceIn(own).rect.size.x;
            ++placed;
        }
        if (placed > 1) width += spacing * float(placed - 1);
        // With the right edge at 300, right padding 10, widths 50 and 70 and spacing 5, the row is
        // 125 wide, starts at 165 and ends at 290.
        x = rect.max().x - right - width;
    }
    bool first = true;
    for (Transform* t : transform().children()) {
        GameObject& child = t->gameObject();
        if (!child.activeSelf()) continue;
        auto* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        // The child's current size, whatever its anchors were.
        const glm::vec2 size = rt->PlaceIn(own).rect.size;
        if (!first) x += spacing;
        first = false;

        float pivotY = 0.0f;
        switch (childAlignment) {
            // For a rect top of 100, padding 10, height 20 and pivot 0.5, the pivot lands at 80
            // and the child spans 70 to 90.
            case LayoutVAlign::Top: pivotY = rect.max().y - top - (1.0f - rt->pivot.y) * size.y; break;
            case LayoutVAlign::Bottom: pivotY = rect.min.y + bottom + rt->pivot.y * size.y; break;
            case LayoutVAlign::Middle: {
                const float mid = (rect.min.y + bottom + rect.max().y - top) * 0.5f;
                pivotY = mid - size.y * 0.5f + rt->pivot.y * size.y;
                break;
            }
        }
        const glm::vec2 pivotAt{x + rt->pivot.x * size.x, pivotY};
        // With both anchors on one point the child no longer stretches with the rect, so sizeDelta
        // must carry the full size measured above, before the anchors changed.
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->sizeDelta = size;
        rt->anchoredPosition = pivotAt - rect.min;
        x += size.x;
    }
    return x + right - rect.min.x;
}

}  // namespace isle
