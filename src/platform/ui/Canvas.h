#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its rect is
// the screen measured in reference units, the design resolution 1248 x 2688
// scaled by the screen HEIGHT (scale = screen height / 2688), so a layout
// keeps its proportions vertically and gains or loses width on other aspect
// ratios. A world-space canvas is a flat panel in the scene (a name above a
// head, "+1 Kill"): it sits at its object's world position, `worldSize`
// metres large; the renderer turns it towards the camera.
//
// A Canvas below another one is part of that tree, unless it overrides the
// sorting: then it is a layer of its own, drawn and hit-tested by its
// sortOrder. Layers draw in ascending sortOrder (ties: the earlier canvas,
// then hierarchy order), and the later layer is on top for pointers too.

#include <cstdint>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace isle {

enum class CanvasMode : int32_t { ScreenSpace, WorldSpace };

template <>
struct EnumNames<CanvasMode> {
    static constexpr const char* kNames[] = {"ScreenSpace", "WorldSpace"};
};

class Canvas final : public Component {
    ISLE_COMPONENT(Canvas)
    static constexpr glm::vec2 kReferenceResolution{1248.0f, 2688.0f};

    CanvasMode mode = CanvasMode::ScreenSpace;
    int32_t sortOrder = 0;
    bool overrideSorting = false;  // a nested canvas: be a layer of its own
    glm::vec2 referenceResolution = kReferenceResolution;
    glm::vec2 worldSize{2.0f, 0.5f};  // world space: metres
    float unitsPerMetre = 100.0f;     // world space: reference units per metre (font sizes, rects)

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The tree's top canvas (itself when it is one).
    const Canvas& root() const;
    bool isRoot() const { return &root() == this; }
    // Drawn and hit-tested as a layer of its own.
    bool isLayer() const { return isRoot() || overrideSorting; }
    bool worldSpace() const { return root().mode == CanvasMode::WorldSpace; }

    // The root canvas's rect size, in reference units.
    glm::vec2 size() const;
    // Screen pixels per reference unit (screen space), or 1 (world space).
    float scaleFactor() const;
    // From canvas units (origin at the canvas's lower-left) to the output
    // space: screen pixels for a screen canvas, units about the canvas's
    // centre for a world canvas.
    glm::mat3 CanvasToOutput() const;
    // The same three of a tree whose top canvas `root` is (root() of any of
    // its canvases). Finding the top walks every ancestor of a canvas, and a
    // name's canvas sits deep in its figure: the UI walk, which knows the
    // top already, asks these.
    static glm::vec2 SizeOfRoot(const Canvas& root);
    static float ScaleOfRoot(const Canvas& root);
    static glm::mat3 OutputOfRoot(const Canvas& root);

    // Order of registration, for stable sorting among equal sortOrders.
    uint64_t serial() const { return serial_; }

private:
    friend class UiEventSystem;
    uint64_t serial_ = 0;
};

}  // namespace isle
