#include "platform/view/bridge/UiBridge.h"

#include <glm/geometric.hpp>

#include "platform/content/Image.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiColour.h"

namespace isle::view {
namespace {

render::HAlign ToH(TextAlign a) {
    switch (a) {
        case TextAlign::Center: return render::HAlign::Center;
        case TextAlign::Right: return render::HAlign::Right;
        default: return render::HAlign::Left;
    }
}

render::VAlign ToV(TextVAlign a) {
    switch (a) {
        case TextVAlign::Middle: return render::VAlign::Middle;
        case TextVAlign::Bottom: return render::VAlign::Bottom;
        default: return render::VAlign::Top;
    }
}

// The renderer's markup for parsed lines: bold runs in <b>, lines by "\n".
std::string Markup(const std::vector<RichTextLine>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        for (const RichTextRun& run : lines[i]) {
            if (run.bold) out += "<b>";
            out += run.text;
            if (run.bold) out += "</b>";
        }
    }
    return out;
}

}  // namespace

UiBridge::~UiBridge() {
    for (auto& [key, t] : textures_) renderer_.ReleaseTexture(t.texture);
}

render::TextureId UiBridge::TextureFor(const std::shared_ptr<const Image>& picture) {
    auto it = textures_.find(picture.get());
    if (it != textures_.end() && !it->second.picture.expired()) return it->second.texture;
    if (it != textures_.end()) {  // a new picture at a freed picture's address
        renderer_.ReleaseTexture(it->second.texture);
        textures_.erase(it);
    }
    const render::TextureId id = renderer_.UploadTexture(*picture);
    textures_[picture.get()] = {picture, id};
    return id;
}

void UiBridge::ReleaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.picture.expired()) {
            renderer_.ReleaseTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiBridge::Fill(const UiDrawList& list, render::RenderFrame& frame, const glm::vec3& offset) {
    if (++framesSinceSweep_ >= 120) {
        framesSinceSweep_ = 0;
        ReleaseUnused();
    }
    for (const UiDrawLayer& layer : list.layers) {
        for (size_t i = layer.first; i < layer.first + layer.count; ++i) {
            const UiDrawRecord& r = list.records[i];
            const glm::vec4 colour = r.greyed ? GreyedColour(r.colour) : r.colour;
            if (colour.a <= 0.0f) continue;
            if (layer.worldSpace) {
                if (r.kind != UiDrawRecord::Kind::Text || !r.lines || r.lines->empty()) continue;
                // Anchor: the bottom centre of the text block, centred in its rect.
                const float height = r.fontSize * float(r.lines->size());
                const glm::vec2 local{r.position.x + r.size.x * 0.5f, r.position.y + (r.size.y - height) * 0.5f};
                render::WorldLabel label;
                label.position = layer.worldPosition + offset +
                                 layer.worldRotation * (glm::vec3(local, 0.0f) * layer.metresPerUnit);
                label.text = Markup(*r.lines);
                if (r.bold) label.text = "<b>" + label.text + "</b>";
                label.size = r.fontSize * layer.metresPerUnit;
                label.sizing = render::LabelSizing::WorldUnits;
                label.colour = colour;
                if (r.outline.a > 0) label.outline = r.outline;
                frame.labels.push_back(std::move(label));
                continue;
            }
            render::UiItem item;
            if (r.kind == UiDrawRecord::Kind::Image) {
                item = render::UiItem::Quad(r.position, r.size, colour,
                                            r.picture ? TextureFor(r.picture) : render::TextureId{});
            } else {
                if (!r.lines || r.lines->empty()) continue;
                item = render::UiItem::Text(r.position, r.size, Markup(*r.lines), r.fontSize, colour, ToH(r.align),
                                            ToV(r.verticalAlign));
                item.bold = r.bold;
                item.outline = r.outline;
            }
            item.pivot = r.pivot;
            item.rotationDegrees = r.rotationDegrees;
            frame.ui.push_back(std::move(item));
        }
    }
}

}  // namespace isle::view
