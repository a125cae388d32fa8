#pragma once
// The UI's world system: it knows the world's enabled canvases, and turns
// touches into pointer events on widgets (PointerHandlers.h).
//
// Order guarantee: its BeforeFrame samples Input first (Input::Sample runs
// once per frame, whichever system asks first) and then delivers every
// pointer down and up of the frame. BeforeFrame runs before any component's
// Start, FixedUpdate or Update, so a handler's effect (a touch widget's
// pressed flag) is visible to every component's Update in the same frame.
//
// Hit testing: each touch that begins is tested against the enabled
// raycast targets (UiGraphic::raycastTarget) of the screen-space layers, the
// top-most first: the last layer in drawing order, and within a layer the
// last widget drawn. World-space canvases take no pointers.
//
// Ownership: one per world (Of), made on first use by any Canvas; it makes
// the world's Input if there is none yet.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace isle {

class Canvas;
class Input;
class UiGraphic;

class UiEventSystem final : public WorldSystem {
public:
    explicit UiEventSystem(World& world);
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    static UiEventSystem& Of(World& world) { return world.GetOrCreateSystem<UiEventSystem>(); }

    // Called by Canvas on enable and disable.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // The enabled layer canvases (Canvas::isLayer) in drawing order, bottom
    // first; valid until the next call.
    const std::vector<const Canvas*>& Layers() const;
    // The top canvas of each of the last Layers() answer's trees, in the same
    // order (Canvas::root, found once per layer for the walk and the draw list).
    const std::vector<const Canvas*>& LayerRoots() const { return layerRoots_; }

    // The object of the top-most raycast target under a screen point, or null.
    GameObject* Raycast(glm::vec2 screenPoint) const;
    // The object that would receive a press there: the hit object or its
    // nearest ancestor with an enabled pointer handler; null when none.
    GameObject* PressTargetAt(glm::vec2 screenPoint) const;
    // The object that the finger `pointerId` is pressing, or null.
    GameObject* PressedBy(int pointerId) const;

    void BeforeFrame() override;

private:
    struct Target {
        const UiGraphic* graphic;
        UiPlacement placement;
    };
    struct Press {
        int pointer;
        Ref<GameObject> target;
        glm::vec2 position;
    };
    std::vector<Target> CollectTargets() const;
    static GameObject* TopHit(const std::vector<Target>& targets, glm::vec2 point);
    static GameObject* HandlerTarget(GameObject* hit);
    bool LayersStillInOrder() const;

    Input& input_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Press> presses_;
    uint64_t nextSerial_ = 1;
    // For Layers: the canvases that qualify, in registration order, with
    // their trees' tops (this call's), and the last answer, the drawing
    // order, with each one's place in that list and its top.
    mutable std::vector<const Canvas*> eligible_, eligibleRoots_, layers_, layerRoots_;
    mutable std::vector<size_t> layerIndex_;
};

}  // namespace isle
