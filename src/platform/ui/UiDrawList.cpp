#include "platform/ui/UiDrawList.h"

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
    if (!ui) return;

    for (const Canvas* canvas : ui->Layers()) {
        UiDrawLayer layer;
        layer.worldSpace = canvas->worldSpace();
        layer.sortOrder = canvas->sortOrder;
        layer.first = records.size();
        if (layer.worldSpace) {
            const Canvas& root = canvas->root();
            layer.worldPosition = root.transform().position();
            layer.worldRotation = root.transform().rotation();
            layer.metresPerUnit = root.unitsPerMetre > 0 ? 1.0f / root.unitsPerMetre : 0.0f;
        }
        WalkUiLayer(*canvas, [&](const UiVisit& v) {
            if (!v.rect) return;
            const RectTransform& rt = *v.rect;
            const UiRect rect = RectTransform::OutputRect(v.placement, rt.pivot);
            for (auto& c : v.object.components()) {
                auto* g = dynamic_cast<const UiGraphic*>(c.get());
                if (!g || !g->isActiveAndEnabled()) continue;
                UiDrawRecord r;
                r.position = rect.min;
                r.size = rect.size;
                r.pivot = rt.pivot;
                r.rotationDegrees = v.placement.rotation;
                r.colour = g->colour;
                if (v.button) {
                    r.greyed = !v.button->interactable;
                    // A disabled button's texts are greyed but not dimmed: what
                    // they say (a price, a count) still has to be read.
                    const bool text = dynamic_cast<const UiText*>(g) != nullptr;
                    if (!(text && r.greyed)) r.colour *= v.button->tint();
                }
                r.object = &v.object;
                if (auto* image = dynamic_cast<const UiImage*>(g)) {
                    r.kind = UiDrawRecord::Kind::Image;
                    r.picture = image->picture;
                } else if (auto* text = dynamic_cast<const UiText*>(g)) {
                    r.kind = UiDrawRecord::Kind::Text;
                    r.lines = text->lines();
                    r.fontSize = text->fontSize * v.placement.scale.y * v.placement.unitScale;
                    r.align = text->align;
                    r.verticalAlign = text->verticalAlign;
                    r.bold = text->bold;
                    r.outline = text->outline;
                    r.outline.a *= r.colour.a;  // a text fading in or out takes its ring along
                } else {
                    continue;  // a graphic kind this list does not know yet
                }
                records.push_back(std::move(r));
            }
        });
        layer.count = records.size() - layer.first;
        layers.push_back(layer);
    }
}

}  // namespace isle
