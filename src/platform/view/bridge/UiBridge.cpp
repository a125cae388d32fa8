/*
 * Each frame, Fill walks the draw list's layers in order and writes the visible records into the
 * frame's reused slots: screen records become quads or text items, world texts become labels.
 * Rewrite compares a slot with what was last written there, so markup is built again only when the
 * shown lines change. TextureFor uploads a picture at its first use and returns the cached texture
 * afterwards, while ReleaseUnused drops textures whose picture has gone. The written lists run
 * parallel to the frame's lists, slot by slot, so Fill trims them together at the end.
 */
#include "platform/view/bridge/UiBridge.h"

#include <algorithm>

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
        // The break goes between lines, not after the last: plain "Hi " and bold "you", then a
        // line "ok", give "Hi <b>you</b>\nok".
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
    // The renderer is held by reference, so it must outlive the bridge.
    for (auto& [key, t] : textures_) renderer_.ReleaseTexture(t.texture);
}

// `picture` must not be null: the upload dereferences it. The cache holds it weakly, so a cached
// texture does not keep its picture alive.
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

bool UiBridge::Rewrite(std::vector<Written>& written, size_t slot, const std::shared_ptr<const Lines>& lines,
                       bool bold) {
    if (written.size() <= slot) written.resize(slot + 1);
    Written& w = written[slot];
    // Compares the pointer, not the words: equal text in another vector counts as a change. A slot
    // just added holds null, so its first real lines differ.
    if (w.lines == lines && w.bold == bold) return false;
    w = {lines, bold};
    return true;
}

void UiBridge::Fill(const UiDrawList& list, render::RenderFrame& frame, const glm::vec3& offset) {
    if (++framesSinceSweep_ >= 120) {
        framesSinceSweep_ = 0;
        ReleaseUnused();
    }
    // These count slots written, not records. A skipped record takes no slot, so those after it
    // move down one and are rewritten where their lines differ.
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
                // With position.y 10, size.y 40 and two lines at font size 10, height is 20 and y
                // is 20: the text fills 20 to 40 of a rect from 10 to 50.
                const glm::vec2 local{r.position.x + r.size.x * 0.5f, r.position.y + (r.size.y - height) * 0.5f};
                if (labels == frame.labels.size()) frame.labels.resize(labels + 1);
                render::WorldLabel& label = frame.labels[labels++];
                std::string text = std::move(label.text);  // kept while the same lines are shown
                // Bold is part of the label's markup, so a change of it alone must rebuild the
                // text.
                if (Rewrite(writtenLabels_, labels - 1, r.lines, r.bold))
                    text = r.bold ? "<b>" + MarkupOf(*r.lines) + "</b>" : MarkupOf(*r.lines);
                // Resets every field, so an outline from the slot's last use does not linger.
                label = render::WorldLabel{};
                label.text = std::move(text);
                label.position = layer.worldPosition + offset +
                                 layer.worldRotation * (glm::vec3(local, 0.0f) * layer.metresPerUnit);
                label.size = r.fontSize * layer.metresPerUnit;
                label.sizing = render::LabelSizing::WorldUnits;
                label.colour = colour;
                if (r.outline.a > 0) label.outline = r.outline;
                continue;
            }
            if (r.kind == UiDrawRecord::Kind::Text && (!r.lines || r.lines->empty())) continue;
            if (items == frame.ui.size()) frame.ui.resize(items + 1);
            render::UiItem& item = frame.ui[items++];
            // The slot's text keeps its storage from frame to frame, and its
            // words and name while the same lines are shown there.
            std::string text = std::move(item.text);
            uint64_t textId = item.textId;
            if (r.kind == UiDrawRecord::Kind::Image) {
                item = render::UiItem::Quad(r.position, r.size, colour,
                                            r.picture ? TextureFor(r.picture) : render::TextureId{});
                // Records that the slot holds no text, so lines shown here later are built afresh,
                // even the ones it held before.
                Rewrite(writtenItems_, items - 1, nullptr, false);
                text.clear();
                textId = 0;
            } else {
                item = render::UiItem::Text(r.position, r.size, {}, r.fontSize, colour, ToH(r.align),
                                            ToV(r.verticalAlign));
                // Bold is passed as false because it is a field of the item here, not markup. Ids
                // start at 1, so zero means there is no text to keep.
                if (Rewrite(writtenItems_, items - 1, r.lines, false) || !textId) {
                    text = MarkupOf(*r.lines);
                    textId = nextTextId_++;
                }
                item.bold = r.bold;
                item.outline = r.outline;
            }
            item.text = std::move(text);
            item.textId = textId;
            item.pivot = r.pivot;
            item.rotationDegrees = r.rotationDegrees;
        }
    }
    frame.ui.resize(items);
    frame.labels.resize(labels);
    // Lines no item shows any more are let go.
    writtenItems_.resize(std::min(writtenItems_.size(), items));
    // The minimum lets this only shrink. A slot dropped from the frame loses its text, so its
    // record must go too, or the same lines returning would be taken as already written.
    writtenLabels_.resize(std::min(writtenLabels_.size(), labels));
}

}  // namespace isle::view
