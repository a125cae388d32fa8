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
std::string MarkupOf(const std::vector<RichTextLine>& lines) {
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

const UiBridge::Markup& UiBridge::MarkupFor(const std::shared_ptr<const Lines>& lines) {
    Markup& m = markups_[lines.get()];
    // New lines, or new ones at a freed one's address: a new text and a new id.
    if (m.id == 0 || m.lines.expired()) m = {lines, MarkupOf(*lines), nextTextId_++};
    return m;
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
    std::erase_if(markups_, [](const auto& entry) { return entry.second.lines.expired(); });
}

void UiBridge::Fill(const UiDrawList& list, render::RenderFrame& frame, const glm::vec3& offset) {
    if (++framesSinceSweep_ >= 120) {
        framesSinceSweep_ = 0;
        ReleaseUnused();
    }
    size_t items = 0, labels = 0;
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
                if (labels == frame.labels.size()) frame.labels.emplace_back();
                render::WorldLabel& label = frame.labels[labels++];
                label.position = layer.worldPosition + offset +
                                 layer.worldRotation * (glm::vec3(local, 0.0f) * layer.metresPerUnit);
                const std::string& text = MarkupFor(r.lines).text;
                if (r.bold) {
                    label.text.assign("<b>").append(text).append("</b>");
                } else if (label.text != text) {
                    label.text = text;
                }
                label.size = r.fontSize * layer.metresPerUnit;
                label.sizing = render::LabelSizing::WorldUnits;
                label.colour = colour;
                label.outline = r.outline.a > 0 ? r.outline : render::WorldLabel{}.outline;
                label.alwaysOnTop = false;
                continue;
            }
            if (r.kind == UiDrawRecord::Kind::Text && (!r.lines || r.lines->empty())) continue;
            if (items == frame.ui.size()) frame.ui.emplace_back();
            render::UiItem& item = frame.ui[items++];
            item.position = r.position;
            item.size = r.size;
            item.pivot = r.pivot;
            item.rotationDegrees = r.rotationDegrees;
            item.colour = colour;
            if (r.kind == UiDrawRecord::Kind::Image) {
                item.kind = render::UiItem::Kind::Quad;
                item.texture = r.picture ? TextureFor(r.picture) : render::TextureId{};
                item.uvRect = render::UiItem{}.uvRect;
                item.text.clear();  // keeps its storage for a text here next frame
                item.textId = 0;
                item.fontSize = render::UiItem{}.fontSize;
                item.hAlign = render::HAlign::Left;
                item.vAlign = render::VAlign::Top;
                item.bold = false;
                item.outline = glm::vec4(0.0f);
            } else {
                const Markup& markup = MarkupFor(r.lines);
                item.kind = render::UiItem::Kind::Text;
                item.texture = {};
                item.uvRect = render::UiItem{}.uvRect;
                if (item.textId != markup.id) {
                    item.text = markup.text;
                    item.textId = markup.id;
                }
                item.fontSize = r.fontSize;
                item.hAlign = ToH(r.align);
                item.vAlign = ToV(r.verticalAlign);
                item.bold = r.bold;
                item.outline = r.outline;
            }
        }
    }
    frame.ui.resize(items);
    frame.labels.resize(labels);
}

}  // namespace isle::view
