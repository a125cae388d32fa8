/*
 * Keeps a canvas registered with the UiEventSystem while it is enabled, and derives its size,
 * scale and output matrix. These measures come from the top canvas of the tree, so a nested
 * canvas's own mode and resolution do not affect them.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiEventSystem.h"

namespace isle {

void Canvas::VisitFields(FieldVisitor& v) {
    v("mode", mode);
    v("sortOrder", sortOrder);
    v("overrideSorting", overrideSorting);
    v("referenceResolution", referenceResolution);
    v("worldSize", worldSize);
    v("unitsPerMetre", unitsPerMetre);
}

void Canvas::OnEnable() { UiEventSystem::Of(world()).Register(*this); }

void Canvas::OnDisable() {
    // FindSystem, not Of: during the world's teardown no system is made anew.
    if (auto* ui = world().FindSystem<UiEventSystem>()) ui->Unregister(*this);
}

const Canvas& Canvas::root() const {
    const Canvas* top = this;
    // Climbs to the very top instead of stopping at the first canvas found, so the highest enabled
    // one wins; disabled ancestors are passed over.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) top = c;
    return *top;
}

glm::vec2 Canvas::size() const { return SizeOfRoot(root()); }
float Canvas::scaleFactor() const { return ScaleOfRoot(root()); }
glm::mat3 Canvas::CanvasToOutput() const { return OutputOfRoot(root()); }

glm::vec2 Canvas::SizeOfRoot(const Canvas& r) {
    if (r.mode == CanvasMode::WorldSpace) return r.worldSize * r.unitsPerMetre;
    const ScreenInfo& screen = r.world().screen();
    if (screen.height <= 0 || screen.width <= 0) return r.referenceResolution;
    // The height comes out as the reference height and only the width varies: 1080 x 1920 pixels
    // against a reference height of 2688 gives 1512 x 2688 units.
    const float scale = ScaleOfRoot(r);
    return {float(screen.width) / scale, float(screen.height) / scale};
}

float Canvas::ScaleOfRoot(const Canvas& r) {
    if (r.mode == CanvasMode::WorldSpace) return 1.0f;
    const ScreenInfo& screen = r.world().screen();
    // A minimised window reports a zero height: keep the design's own scale
    // rather than dividing by zero; nothing is drawn then anyway.
    if (screen.height <= 0 || screen.width <= 0 || !(r.referenceResolution.y > 0)) return 1.0f;
    return float(screen.height) / r.referenceResolution.y;
}

glm::mat3 Canvas::OutputOfRoot(const Canvas& r) {
    // Puts the panel's centre at the origin: a 200 x 50 unit panel has its lower-left corner at
    // (-100, -25).
    if (r.mode == CanvasMode::WorldSpace) return ui2d::Translate(-SizeOfRoot(r) * 0.5f);
    return ui2d::Scale(glm::vec2(ScaleOfRoot(r)));
}

}  // namespace isle
