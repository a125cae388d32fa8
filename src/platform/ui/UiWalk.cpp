#include "platform/ui/UiWalk.h"

#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/SafeArea.h"

namespace isle {
namespace {

// The UI kinds the walk looks at on an object, found in one pass over its
// components (the walk passes every object of every layer, every frame, for
// drawing and again for hit testing): the first of each kind, as GetComponent
// gives it.
struct UiParts {
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
    SafeArea* safe = nullptr;
    const Button* button = nullptr;
    HorizontalLayoutGroup* layout = nullptr;
};

UiParts PartsOf(const GameObject& o) {
    UiParts parts;
    for (const auto& component : o.components()) {
        Component* c = component.get();
        const std::type_info& type = typeid(*c);
        if (type == typeid(RectTransform)) {
            if (!parts.rect) parts.rect = static_cast<const RectTransform*>(c);
        } else if (type == typeid(Button)) {
            if (!parts.button) parts.button = static_cast<const Button*>(c);
        } else if (type == typeid(Canvas)) {
            if (!parts.canvas) parts.canvas = static_cast<const Canvas*>(c);
        } else if (type == typeid(HorizontalLayoutGroup)) {
            if (!parts.layout) parts.layout = static_cast<HorizontalLayoutGroup*>(c);
        } else if (type == typeid(SafeArea)) {
            if (!parts.safe) parts.safe = static_cast<SafeArea*>(c);
        }
    }
    return parts;
}

struct Walker {
    const Canvas& layer;
    const Canvas& root;  // the tree's top (layer.root())
    FunctionRef<void(const UiVisit&)> visit;

    void Visit(GameObject& o, const UiPlacement& parent, const Button* button) {
        if (!o.activeInHierarchy()) return;
        const UiParts parts = PartsOf(o);
        const Canvas* c = parts.canvas;
        // Every enabled canvas down here has the walk's top as its root, so
        // none but the top is a root itself: another one is a layer only when
        // it overrides the sorting (Canvas::isLayer, without its walk up).
        const bool enabledCanvas = c && c->enabled();
        if (enabledCanvas && c != &layer && (c == &root || c->overrideSorting)) return;  // drawn in its own turn

        const RectTransform* rt = parts.rect;
        if (SafeArea* safe = parts.safe; safe && safe->enabled() && rt) safe->ApplyIn(parent);
        const UiPlacement own = rt ? rt->PlaceIn(parent, enabledCanvas && c == &root ? c : nullptr) : parent;
        if (const Button* b = parts.button; b && b->enabled()) button = b;
        visit(UiVisit{o, own, rt, button});

        if (HorizontalLayoutGroup* layout = parts.layout; layout && layout->enabled() && rt) layout->ApplyIn(own);
        for (Transform* child : o.transform().children()) Visit(child->gameObject(), own, button);
    }
};

}  // namespace

void WalkUiLayer(const Canvas& layer, const Canvas& root, FunctionRef<void(const UiVisit&)> visit) {
    GameObject& top = layer.gameObject();
    // Where the layer's object itself lies: the canvas for a root, otherwise
    // wherever its parents put it.
    UiPlacement parent;
    if (&root == &layer) {
        parent = UiPlacement::OfCanvas(layer);
    } else {
        for (const Transform* t = top.transform().parent(); t; t = t->parent()) {
            if (const auto* rt = t->gameObject().GetComponent<RectTransform>()) {
                parent = rt->Place();
                break;
            }
        }
        if (!parent.canvas) parent = UiPlacement::OfCanvas(root);
    }
    // A button above a nested layer, up to its tree's top, still tints it.
    // Nothing above the top is UI: a name's canvas sits deep in its figure,
    // whose objects need no search.
    const Button* button = nullptr;
    if (&root != &layer) {
        const Transform* const end = root.transform().parent();
        for (const Transform* t = top.transform().parent(); t != end && t && !button; t = t->parent())
            if (const Button* b = t->gameObject().GetComponent<Button>(); b && b->enabled()) button = b;
    }
    Walker{layer, root, visit}.Visit(top, parent, button);
}

}  // namespace isle
