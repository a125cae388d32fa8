/*
 * Flattens the UI into draw records by walking the event system's layers in their order. Hit
 * testing walks the same layers from the same list, so what is drawn on top is also what is hit
 * first. Each layer owns one contiguous range of records, which holds because a layer is walked to
 * its end before the next begins.
 */
#include "platform/ui/UiDrawList.h"

#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiWalk.h"

namespace isle {

void UiDrawList::Build(World& world) {
    layers.clear();
    records.clear();
    auto* ui = world.FindSystem<UiEventSystem>();
    // Both lists are already cleared, so a world without the event system yields an empty result,
    // not last frame's.
    if (!ui) return;

    // This call also refreshes the layer roots, so it must come before LayerRoots() is read; the
    // two lists share their indices.
    const std::vector<const Canvas*>& canvases = ui->Layers();
    for (size_t i = 0; i < canvases.size(); ++i) {
        const Canvas* canvas = canvases[i];
        UiDrawLayer layer;
        const Canvas& root = *ui->LayerRoots()[i];
        layer.worldSpace = root.mode == CanvasMode::WorldSpace;  // Canvas::worldSpace, its root found once
        layer.sortOrder = canvas->sortOrder;
        layer.first = records.size();
        if (layer.worldSpace) {
            layer.worldPosition = root.transform().position();
            layer.worldRotation = root.transform().rotation();
            // 100 units per metre give 0.01. Zero or less gives 0, which avoids a division by
            // zero.
            layer.metresPerUnit = root.unitsPerMetre > 0 ? 1.0f / root.unitsPerMetre : 0.0f;
        }
        WalkUiLayer(*canvas, root, [&](const UiVisit& v) {
            if (!v.rect) return;
            const RectTransform& rt = *v.rect;
            const UiRect rect = RectTransform::OutputRect(v.placement, rt.pivot);
            // An object may carry several graphics: each gets its own record with the same rect,
            // in component order.
            for (auto& c : v.object.components()) {
                const UiGraphic* g = AsGraphic(c.get());
                if (!g || !g->isActiveAndEnabled()) continue;
                UiDrawRecord r;
                r.position = rect.min;
                r.size = rect.size;
                r.pivot = rt.pivot;
                r.rotationDegrees = v.placement.rotation;
                r.colour = g->colour;
                // typeid compares the exact class, so a type derived from a known graphic would
                // not match.
                const bool isText = typeid(*g) == typeid(UiText);
                if (v.button) {
                    r.greyed = !v.button->interactable;
                    // A disabled button's texts are greyed but not dimmed: what
                    // they say (a price, a count) still has to be read.
                    if (!(isText && r.greyed)) r.colour *= v.button->tint();
                }
                r.object = &v.object;
                if (typeid(*g) == typeid(UiImage)) {
                    const auto* image = static_cast<const UiImage*>(g);
                    r.kind = UiDrawRecord::Kind::Image;
                    r.picture = image->picture;
                } else if (isText) {
                    const auto* text = static_cast<const UiText*>(g);
                    r.kind = UiDrawRecord::Kind::Text;
                    r.lines = text->lines();
                    // Only the vertical scale counts: size 40 at scale 1.5 and unit scale 0.5
                    // gives 30.
                    r.fontSize = text->fontSize * v.placement.scale.y * v.placement.unitScale;
                    r.align = text->align;
                    r.verticalAlign = text->verticalAlign;
                    r.bold = text->bold;
                    r.outline = text->outline;
                    r.outline.a *= r.colour.a;  // a text fading in or out takes its ring along
                } else {
                    continue;  // not a graphic kind this list draws
                }
                records.push_back(std::move(r));
            }
        });
        // Graphics skipped above added no record, so the growth of the list is the true count. A
        // layer that drew nothing is still listed, with count 0.
        layer.count = records.size() - layer.first;
        layers.push_back(layer);
    }
}

}  // namespace isle
