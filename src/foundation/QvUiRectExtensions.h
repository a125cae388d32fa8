#pragma once
// Edge insets of a UI rectangle stretched between its anchors, set one at a
// time as methods of the rectangle would be. Left and bottom are the lower-left
// corner's offset from its anchor; right and top are the upper-right corner's
// offset negated, so positive values always move the edge inwards. Setting one
// edge leaves the other three where they are.

namespace isle {

class RectTransform;

struct QvUiRectExtensions {
    static void SetLeft(RectTransform& that, float left);
    static void SetRight(RectTransform& that, float right);
    static void SetTop(RectTransform& that, float top);
    static void SetBottom(RectTransform& that, float bottom);
};

}  // namespace isle
