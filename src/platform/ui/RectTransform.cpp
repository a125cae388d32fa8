/*
 * Resolves where a widget lies by composing one level at a time. Place climbs to the nearest
 * ancestor that has a rect or a root canvas, resolves that first, and hands the result to PlaceIn,
 * which applies this widget's own fields. The canvas data (output matrix, unit scale, world flag)
 * enters at the root and is copied down unchanged. The static Output functions then turn a
 * finished placement into output space. No result is cached, so a field change shows in the next
 * call.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include <glm/mat3x3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace isle {
namespace {

// A disabled or nested canvas gives null, so its object is placed by its own fields like any other
// widget.
const Canvas* RootCanvasOn(const GameObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->enabled() && c->isRoot() ? c : nullptr;
}

// `root` is a tree's top canvas.
void TakeOutputOf(UiPlacement& p, const Canvas& root) {
    p.canvas = &root;
    p.canvasToOutput = Canvas::OutputOfRoot(root);
    p.unitScale = Canvas::ScaleOfRoot(root);
    p.worldSpace = root.mode == CanvasMode::WorldSpace;
}

}  // namespace

UiPlacement UiPlacement::OfCanvas(const Canvas& root) {
    UiPlacement p;
    p.rect = {glm::vec2(0.0f), Canvas::SizeOfRoot(root)};
    TakeOutputOf(p, root);
    return p;
}

void RectTransform::VisitFields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("sizeDelta", sizeDelta);
    v("anchoredPosition", anchoredPosition);
    v("rotation", rotation);
    v("scale", scale);
}

void RectTransform::FillParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

UiPlacement RectTransform::Place() const {
    // A root canvas takes nothing from its parent, so an empty placement will do and the climb is
    // skipped.
    if (RootCanvasOn(gameObject())) return PlaceIn(UiPlacement{});
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // The rect is looked for before the canvas: an ancestor with both must answer through its
        // own Place, whose rect has its pivot as origin.
        if (const auto* rt = o.GetComponent<RectTransform>()) return PlaceIn(rt->Place());
        if (const Canvas* c = RootCanvasOn(o)) return PlaceIn(UiPlacement::OfCanvas(*c));
    }
    // Outside any canvas: a screen-sized design canvas of this world.
    const ScreenInfo& screen = world().screen();
    // Height alone sets the scale: at half the reference height it is 0.5, so 1000 pixels of width
    // become 2000 units. A height of zero falls back to 1, which keeps the division below valid.
    const float scale = screen.height > 0 ? float(screen.height) / Canvas::kReferenceResolution.y : 1.0f;
    UiPlacement p;
    p.rect = {glm::vec2(0.0f), glm::vec2(float(screen.width), float(screen.height)) / scale};
    p.canvasToOutput = ui2d::Scale(glm::vec2(scale));
    p.unitScale = scale;
    return PlaceIn(p);
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent) const {
    return PlaceIn(parent, RootCanvasOn(gameObject()));
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent, const Canvas* root) const {
    UiPlacement p;
    if (root) {
        // A root canvas's rect is the canvas, whatever the fields say.
        const glm::vec2 size = Canvas::SizeOfRoot(*root);
        // The pivot is the origin of the rect, and the translation below puts the lower-left
        // corner back at canvas (0, 0).
        p.rect = {-pivot * size, size};
        p.toCanvas = ui2d::Translate(pivot * size);
        TakeOutputOf(p, *root);
        return p;
    }
    const UiRect& pr = parent.rect;
    // On one axis, a parent from -500 with size 1000 and anchors 0.25 and 0.75 give lo -250 and hi
    // 250. A sizeDelta of -100 leaves size 400, and pivot 0.5 without offset lands at 0. Equal
    // anchors leave sizeDelta as the whole size.
    const glm::vec2 lo = pr.min + anchorMin * pr.size;
    const glm::vec2 hi = pr.min + anchorMax * pr.size;
    const glm::vec2 size = (hi - lo) + sizeDelta;
    const glm::vec2 pivotInParent = lo + (hi - lo) * pivot + anchoredPosition;
    p.rect = {-pivot * size, size};
    // Most widgets neither turn nor scale: those factors are identities, which
    // leave the product as it is (every walk places every widget, and a
    // rotation costs a sine and a cosine).
    p.toCanvas = parent.toCanvas * ui2d::Translate(pivotInParent);
    // Multiplying on the right makes scale act first, then rotation, then the move, so both work
    // about the pivot. Swapping them would skew a widget with unequal scales.
    if (rotation != 0.0f) p.toCanvas = p.toCanvas * ui2d::Rotate(rotation);
    if (scale != glm::vec2(1.0f)) p.toCanvas = p.toCanvas * ui2d::Scale(scale);
    // Kept beside the matrix because OutputRect needs the size before rotation.
    p.rotation = parent.rotation + rotation;
    p.scale = parent.scale * scale;
    p.canvas = parent.canvas;
    p.canvasToOutput = parent.canvasToOutput;
    p.unitScale = parent.unitScale;
    p.worldSpace = parent.worldSpace;
    return p;
}

// `pivot` must be the one the placement was made with, since own-space (0, 0) stands for it. A
// width of 100 at scale 2 and unit scale 0.5 comes out as 100, starting 50 left of a centred
// pivot.
UiRect RectTransform::OutputRect(const UiPlacement& p, glm::vec2 pivot) {
    const glm::vec2 pivotOut = ui2d::Apply(p.canvasToOutput * p.toCanvas, glm::vec2(0.0f));
    const glm::vec2 size = p.rect.size * p.scale * p.unitScale;
    return {pivotOut - pivot * size, size};
}

UiQuad RectTransform::OutputCorners(const UiPlacement& p) {
    const glm::mat3 m = p.canvasToOutput * p.toCanvas;
    const glm::vec2 a = p.rect.min, b = p.rect.max();
    return {ui2d::Apply(m, a), ui2d::Apply(m, {a.x, b.y}), ui2d::Apply(m, b), ui2d::Apply(m, {b.x, a.y})};
}

bool RectTransform::OutputContains(const UiPlacement& p, glm::vec2 point) {
    const glm::mat3 m = p.canvasToOutput * p.toCanvas;
    // A widget scaled to nothing covers nothing (and has no inverse).
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;
    // Taking the point back into own space lets a turned widget be tested against a plain upright
    // rect.
    return p.rect.Contains(ui2d::Apply(glm::inverse(m), point));
}

UiRect RectTransform::ScreenRect() const { return OutputRect(Place(), pivot); }
UiQuad RectTransform::ScreenCorners() const { return OutputCorners(Place()); }

bool RectTransform::Contains(glm::vec2 screenPoint) const {
    const UiPlacement p = Place();
    if (p.worldSpace) return false;
    return OutputContains(p, screenPoint);
}

}  // namespace isle
