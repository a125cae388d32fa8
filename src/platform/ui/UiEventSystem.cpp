#include "platform/ui/UiEventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiWalk.h"

namespace isle {
namespace {

// Sibling indices from the root canvas's object down to `canvas`'s object:
// the hierarchy order among canvases of one tree.
std::vector<int> PathFromRoot(const Canvas& canvas) {
    std::vector<int> path;
    const Transform* stop = &canvas.root().transform();
    for (const Transform* t = &canvas.transform(); t && t != stop; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

template <class Handler>
std::vector<Handler*> HandlersOn(GameObject& o) {
    std::vector<Handler*> out;
    for (auto& c : o.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<Handler*>(c.get())) out.push_back(h);
    return out;
}

bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

UiEventSystem::UiEventSystem(World& world) : input_(Input::Of(world)) {}

void UiEventSystem::Register(Canvas& canvas) {
    if (!canvas.serial_) canvas.serial_ = nextSerial_++;
    for (auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UiEventSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

const std::vector<const Canvas*>& UiEventSystem::Layers() const {
    // Both the draw list and hit testing ask every frame, and the layers and
    // their order hardly ever change: the last order is kept while the same
    // canvases qualify and each still comes after the one before it.
    eligible_.clear();
    eligibleRoots_.clear();
    for (auto& ref : canvases_) {
        const Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const Canvas& root = c->root();  // a walk over all its ancestors: once
        if (&root != c && !c->overrideSorting) continue;  // not a layer (Canvas::isLayer)
        eligible_.push_back(c);
        eligibleRoots_.push_back(&root);
    }
    // The same canvases as last time: layers_ holds eligible_[layerIndex_[i]] then.
    bool same = eligible_.size() == layers_.size();
    for (size_t i = 0; same && i < layers_.size(); ++i) same = eligible_[layerIndex_[i]] == layers_[i];
    if (!same || !LayersStillInOrder()) {
        struct Key {
            const Canvas* canvas;
            size_t index;  // in eligible_
            uint64_t rootSerial;
            std::vector<int> path;
        };
        std::vector<Key> keys;
        for (size_t i = 0; i < eligible_.size(); ++i)
            keys.push_back({eligible_[i], i, eligibleRoots_[i]->serial(), PathFromRoot(*eligible_[i])});
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
            if (a.rootSerial != b.rootSerial) return a.rootSerial < b.rootSerial;
            return a.path < b.path;
        });
        layers_.clear();
        layerIndex_.clear();
        for (const Key& k : keys) {
            layers_.push_back(k.canvas);
            layerIndex_.push_back(k.index);
        }
    }
    // Each layer's root from this call's walk: a root can change while the
    // order does not (a canvas above enabled or disabled).
    layerRoots_.resize(layers_.size());
    for (size_t i = 0; i < layers_.size(); ++i) layerRoots_[i] = eligibleRoots_[layerIndex_[i]];
    return layers_;
}

bool UiEventSystem::LayersStillInOrder() const {
    // Where sort orders and trees alone order the layers, that order is the
    // sort's whatever the hierarchy and the registration. A tie (nested
    // layers of one tree at one sort order) is settled by sorting again.
    for (size_t i = 1; i < layers_.size(); ++i) {
        const size_t ahead = layerIndex_[i - 1], next = layerIndex_[i];
        const int32_t a = eligible_[ahead]->sortOrder, b = eligible_[next]->sortOrder;
        if (a > b || (a == b && eligibleRoots_[ahead]->serial() >= eligibleRoots_[next]->serial())) return false;
    }
    return true;
}

std::vector<UiEventSystem::Target> UiEventSystem::CollectTargets() const {
    std::vector<Target> targets;
    const std::vector<const Canvas*>& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        const Canvas& root = *layerRoots_[i];
        if (root.mode == CanvasMode::WorldSpace) continue;  // Canvas::worldSpace, its root known
        WalkUiLayer(*layers[i], root, [&](const UiVisit& v) {
            if (!v.rect) return;
            for (auto& c : v.object.components())
                if (const UiGraphic* g = AsGraphic(c.get()); g && g->raycastTarget && g->isActiveAndEnabled())
                    targets.push_back({g, v.placement});
        });
    }
    return targets;
}

GameObject* UiEventSystem::TopHit(const std::vector<Target>& targets, glm::vec2 point) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        // A handler earlier this frame may have hidden it.
        if (!it->graphic->isActiveAndEnabled()) continue;
        if (RectTransform::OutputContains(it->placement, point)) return &it->graphic->gameObject();
    }
    return nullptr;
}

GameObject* UiEventSystem::HandlerTarget(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (!HandlersOn<IPointerDownHandler>(o).empty() || !HandlersOn<IPointerUpHandler>(o).empty()) return &o;
    }
    return nullptr;
}

GameObject* UiEventSystem::Raycast(glm::vec2 point) const { return TopHit(CollectTargets(), point); }
GameObject* UiEventSystem::PressTargetAt(glm::vec2 point) const { return HandlerTarget(Raycast(point)); }

GameObject* UiEventSystem::PressedBy(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointer == pointerId) return p.target.get();
    return nullptr;
}

void UiEventSystem::BeforeFrame() {
    input_.Sample();
    const std::vector<Touch>& touches = input_.touches();

    // Nothing to deliver on most frames: skip the walk then.
    bool work = false;
    for (const Touch& t : touches) work = work || t.phase == TouchPhase::Began || Lifted(t.phase);
    for (const Press& p : presses_) work = work || !input_.FindTouch(p.pointer);
    if (!work) return;

    const std::vector<Target> targets = CollectTargets();
    // Takes press `i` out of the list and tells its target that the finger is up.
    auto up = [&](size_t i, glm::vec2 position, bool canceled) {
        const int pointer = presses_[i].pointer;
        const glm::vec2 pressPosition = presses_[i].position;
        GameObject* target = presses_[i].target.get();  // destruction waits for the frame's end
        presses_.erase(presses_.begin() + ptrdiff_t(i));
        if (!target) return;
        PointerEvent e{pointer, position, pressPosition, TopHit(targets, position), target, canceled};
        for (IPointerUpHandler* h : HandlersOn<IPointerUpHandler>(*target)) h->OnPointerUp(e);
    };
    auto pressOf = [&](int pointer) {
        for (size_t i = 0; i < presses_.size(); ++i)
            if (presses_[i].pointer == pointer) return i;
        return presses_.size();
    };

    // A press whose finger vanished without lifting (a source swapped
    // mid-gesture) still ends, so no widget stays held for ever.
    for (size_t i = 0; i < presses_.size();) {
        if (input_.FindTouch(presses_[i].pointer))
            ++i;
        else
            up(i, presses_[i].position, true);
    }

    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            GameObject* hit = TopHit(targets, t.position);
            GameObject* target = HandlerTarget(hit);
            if (!target) continue;
            presses_.push_back({t.id, Ref<GameObject>(target), t.position});
            PointerEvent e{t.id, t.position, t.position, hit, target, false};
            for (IPointerDownHandler* h : HandlersOn<IPointerDownHandler>(*target)) h->OnPointerDown(e);
        } else if (Lifted(t.phase)) {
            if (size_t i = pressOf(t.id); i < presses_.size()) up(i, t.position, t.phase == TouchPhase::Canceled);
        }
    }
}

}  // namespace isle
