#pragma once
// Turns the world's UI draw list (platform/ui/UiDrawList.h) into the
// renderer's UI items and, for world-space canvases (names over heads),
// camera-facing labels. Owns the textures it uploads for pictures, keyed by
// the picture; a texture goes when its picture is no longer used by anyone.
//
// Screen records are already framebuffer pixels (the world's screen size is
// the framebuffer's), lower-left origin, so they pass through unchanged.
// World canvases draw their texts only: the renderer has no world quads.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/RenderFrame.h"
#include "platform/ui/UiDrawList.h"

namespace isle::render {
class Renderer;
}

namespace isle::view {

class UiBridge {
public:
    explicit UiBridge(render::Renderer& renderer) : renderer_(renderer) {}
    ~UiBridge();
    UiBridge(const UiBridge&) = delete;
    UiBridge& operator=(const UiBridge&) = delete;

    // Replaces frame.ui with `list`'s screen layers and frame.labels with its
    // world texts, each label moved by `offset` (the frame's origin shift).
    // The lists' items are written over in place: a UI item's text keeps its
    // storage from frame to frame, and is copied only when it changes.
    void Fill(const UiDrawList& list, render::RenderFrame& frame, const glm::vec3& offset);

    size_t textureCount() const { return textures_.size(); }
    size_t markupCount() const { return markups_.size(); }

private:
    using Lines = std::vector<RichTextLine>;
    // A text's markup, made once per parsed text (a widget's lines change only
    // with its words), with the id its UI items carry (render::UiItem::textId).
    struct Markup {
        std::weak_ptr<const Lines> lines;
        std::string text;
        uint64_t id = 0;
    };
    const Markup& MarkupFor(const std::shared_ptr<const Lines>& lines);
    struct Uploaded {
        std::weak_ptr<const Image> picture;
        render::TextureId texture;
    };
    render::TextureId TextureFor(const std::shared_ptr<const Image>& picture);
    void ReleaseUnused();

    render::Renderer& renderer_;
    std::unordered_map<const Image*, Uploaded> textures_;
    std::unordered_map<const Lines*, Markup> markups_;
    uint64_t nextTextId_ = 1;
    int framesSinceSweep_ = 0;
};

}  // namespace isle::view
