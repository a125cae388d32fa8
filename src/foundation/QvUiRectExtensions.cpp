#include "foundation/QvUiRectExtensions.h"

#include <glm/vec2.hpp>

#include "platform/ui/RectTransform.h"

namespace isle {
namespace {

// The rectangle keeps its size and position as anchoredPosition, sizeDelta
// and pivot; its corners' offsets from the anchors follow from those.
glm::vec2 OffsetMin(const RectTransform& r) { return r.anchoredPosition - r.sizeDelta * r.pivot; }
glm::vec2 OffsetMax(const RectTransform& r) { return r.anchoredPosition + r.sizeDelta * (glm::vec2(1.0f) - r.pivot); }

void SetOffsets(RectTransform& r, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    r.sizeDelta = offsetMax - offsetMin;
    r.anchoredPosition = offsetMin + r.sizeDelta * r.pivot;
}

}  // namespace

void QvUiRectExtensions::SetLeft(RectTransform& that, float left) {
    SetOffsets(that, {left, OffsetMin(that).y}, OffsetMax(that));
}

void QvUiRectExtensions::SetRight(RectTransform& that, float right) {
    SetOffsets(that, OffsetMin(that), {-right, OffsetMax(that).y});
}

void QvUiRectExtensions::SetTop(RectTransform& that, float top) {
    SetOffsets(that, OffsetMin(that), {OffsetMax(that).x, -top});
}

void QvUiRectExtensions::SetBottom(RectTransform& that, float bottom) {
    SetOffsets(that, {OffsetMin(that).x, bottom}, OffsetMax(that));
}

}  // namespace isle
