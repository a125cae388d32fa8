#pragma once
// The placement of a UI widget inside its parent's rectangle. It sits beside
// the object's Transform, which keeps the hierarchy (parent, child order);
// the 3D position, rotation and scale of a widget's Transform are not used.
//
// Units are reference units of the canvas (Canvas.h): pixels of the
// 1248 x 2688 design, y up. The rect is found as usual:
//   anchors   anchorMin/anchorMax, fractions (0..1) of the parent rect; equal
//             anchors pin a point, different ones stretch with the parent
//   size      (anchorMax - anchorMin) * parent size + sizeDelta
//   pivot     a point of the rect as fractions of its size (0.5: the centre);
//             it sits at the anchors' point plus anchoredPosition, and
//             rotation (degrees, counter-clockwise) and scale turn about it
// A root canvas's own RectTransform, if it has one, always covers the canvas.
//
// Screen functions answer in screen pixels (origin lower-left, y up) for
// screen-space canvases. Under a world-space canvas they answer in canvas
// units about the canvas's centre, which the renderer places in the world.
// Each call walks up to the canvas (cheap for UI depths; do not call it
// thousands of times a frame).

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiGeometry.h"

namespace isle {

class Canvas;

// A widget's placement resolved against its parents.
struct UiPlacement {
    UiRect rect;                  // in the widget's own space: the pivot is the origin
    glm::mat3 toCanvas{1.0f};     // own space -> canvas units
    float rotation = 0.0f;        // degrees, summed down the tree
    glm::vec2 scale{1.0f};        // multiplied down the tree
    const Canvas* canvas = nullptr;  // the root canvas, or null outside any canvas
    // Canvas units -> output space (screen pixels, or world-canvas units),
    // and output units per reference unit; fixed by the root, carried down.
    glm::mat3 canvasToOutput{1.0f};
    float unitScale = 1.0f;
    bool worldSpace = false;

    // The placement of a whole canvas's rect, as the parent of its children;
    // `root` is a tree's top canvas (Canvas::root).
    static UiPlacement OfCanvas(const Canvas& root);
};

class RectTransform final : public Component {
    ISLE_COMPONENT(RectTransform)
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};
    float rotation = 0.0f;  // degrees about the screen normal, counter-clockwise
    glm::vec2 scale{1.0f};

    void VisitFields(FieldVisitor& v) override;

    // Anchors to the parent's corners with no margin: the rect is the parent's.
    void FillParent();

    // Resolved against the parents (an object with neither a RectTransform
    // nor a Canvas is skipped; with no canvas at all, the rect lies in a
    // screen-sized canvas of the world's current screen).
    UiPlacement Place() const;
    // The same, given the parent's placement (for walks down a tree).
    UiPlacement PlaceIn(const UiPlacement& parent) const;
    // The same again, told the object's enabled canvas when that is its
    // tree's top, or null: a walk down from the top knows it, and finding out
    // otherwise walks every ancestor.
    UiPlacement PlaceIn(const UiPlacement& parent, const Canvas* rootHere) const;

    // The unrotated rect: lower-left corner and size. With rotation() != 0 the
    // widget is this rect turned by ScreenRotation() about its pivot.
    UiRect ScreenRect() const;
    float ScreenRotation() const { return Place().rotation; }
    // The four corners, rotation included: lower-left, upper-left, upper-right,
    // lower-right (before rotation).
    UiQuad ScreenCorners() const;
    // Whether a screen point lies on the widget, rotation included. Always
    // false under a world-space canvas (its screen position is the camera's business).
    bool Contains(glm::vec2 screenPoint) const;

    // Output-space versions for a known placement (screen pixels, or
    // world-canvas units).
    static UiRect OutputRect(const UiPlacement& p, glm::vec2 pivot);
    static UiQuad OutputCorners(const UiPlacement& p);
    static bool OutputContains(const UiPlacement& p, glm::vec2 point);

    const Canvas* canvas() const { return Place().canvas; }
};

}  // namespace isle
