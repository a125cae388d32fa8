#pragma once
// The one traversal of a UI tree that drawing and hit testing share, so the
// two can never disagree about what lies on top: depth first, parents before
// children, children in sibling order (a later sibling is drawn over, and
// hit before, an earlier one). Inactive objects and their subtrees are
// skipped, and so are nested canvases that are layers of their own.

#include "platform/core/FunctionRef.h"
#include "platform/ui/RectTransform.h"

namespace isle {

class Button;
class Canvas;
class GameObject;

struct UiVisit {
    GameObject& object;
    const UiPlacement& placement;  // the object's own, or its parent's when it has no RectTransform
    const RectTransform* rect;     // the object's, or null
    const Button* button;          // the nearest enabled Button on it or above it in the layer, or null
};

// Visits one layer (Canvas::isLayer) of the tree whose top canvas is `root`
// (layer.root(), which the caller has found already: finding it walks every
// ancestor). Layout groups are applied on the way down, before their children
// are visited.
void WalkUiLayer(const Canvas& layer, const Canvas& root, FunctionRef<void(const UiVisit&)> visit);

}  // namespace isle
