#pragma once
// Places the active children of its object left to right, in child order,
// each at its own size (from its RectTransform), `spacing` apart, inside the
// object's rect less `padding`: from its left edge, or packed against its
// right edge (`packRight`, for a row that grows towards the left). It owns the children's anchors and
// anchoredPosition (pinned to the rect's lower-left corner); their size,
// pivot, rotation and scale stay theirs. Inactive children and children
// without a RectTransform take no room.
//
// The UI walks (hit testing, the draw list) apply the layout before they use
// the children, so a row added in Update is in place when the frame is drawn.

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace isle {

struct UiPlacement;

enum class LayoutVAlign : int32_t { Top, Middle, Bottom };

template <>
struct EnumNames<LayoutVAlign> {
    static constexpr const char* kNames[] = {"Top", "Middle", "Bottom"};
};

class HorizontalLayoutGroup final : public Component {
    ISLE_COMPONENT(HorizontalLayoutGroup)
    glm::vec4 padding{0.0f};  // left, right, top, bottom, in reference units
    float spacing = 0.0f;
    LayoutVAlign childAlignment = LayoutVAlign::Middle;
    bool packRight = false;

    void VisitFields(FieldVisitor& v) override;

    // Places the children now. Returns the width they take, padding included
    // (for a container that wants to fit them).
    float Apply();
    // The same, given this object's placement (for walks down a tree).
    float ApplyIn(const UiPlacement& own);
};

}  // namespace isle
