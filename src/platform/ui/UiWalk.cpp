#include "platform/ui/UiWalk.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/SafeArea.h"

namespace isle {
namespace {

struct Walker {
    const Canvas& layer;
    const std::function<void(const UiVisit&)>& visit;

    void Visit(GameObject& o, const UiPlacement& parent, const Button* button) {
        if (!o.activeInHierarchy()) return;
        const Canvas* c = o.GetComponent<Canvas>();
        if (c && c != &layer && c->enabled() && c->isLayer()) return;  // drawn in its own turn

        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (auto* safe = o.GetComponent<SafeArea>(); safe && safe->enabled() && rt) safe->ApplyIn(parent);
        const UiPlacement own = rt ? rt->PlaceIn(parent) : parent;
        if (const Button* b = o.GetComponent<Button>(); b && b->enabled()) button = b;
        visit(UiVisit{o, own, rt, button});

        if (auto* layout = o.GetComponent<HorizontalLayoutGroup>(); layout && layout->enabled() && rt)
            layout->ApplyIn(own);
        for (Transform* child : o.transform().children()) Visit(child->gameObject(), own, button);
    }
};

}  // namespace

void WalkUiLayer(const Canvas& layer, const std::function<void(const UiVisit&)>& visit) {
    GameObject& top = layer.gameObject();
    // Where the layer's object itself lies: the canvas for a root, otherwise
    // wherever its parents put it.
    UiPlacement parent;
    if (layer.isRoot()) {
        parent = UiPlacement::OfCanvas(layer);
    } else {
        for (const Transform* t = top.transform().parent(); t; t = t->parent()) {
            if (const auto* rt = t->gameObject().GetComponent<RectTransform>()) {
                parent = rt->Place();
                break;
            }
        }
        if (!parent.canvas) parent = UiPlacement::OfCanvas(layer.root());
    }
    // A button above a nested layer still tints it.
    const Button* button = nullptr;
    for (const Transform* t = top.transform().parent(); t && !button; t = t->parent())
        if (const Button* b = t->gameObject().GetComponent<Button>(); b && b->enabled()) button = b;
    Walker{layer, visit}.Visit(top, parent, button);
}

}  // namespace isle
