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
    // The lists' items are written over in place, so `frame` must be the same
    // frame every call, filled by nothing else: a UI item's text keeps its
    // storage from frame to frame, and is made again only when it changes
    // (with a new render::UiItem::textId).
    void Fill(const UiDrawList& list, render::RenderFrame& frame, const glm::vec3& offset);

    size_t textureCount() const { return textures_.size(); }

private:
    using Lines = std::vector<RichTextLine>;
    // What each item of frame.ui and frame.labels was last written from: the
    // same parsed lines (a widget's lines change only with its words) in the
    // same place leave the text as it is. Held, so that an address seen
    // again is the same lines.
    struct Written {
        std::shared_ptr<const Lines> lines;
        bool bold = false;
    };
    // Whether the item at `slot` must be written again from `lines`, which it
    // is now taken to hold (null: no text).
    static bool Rewrite(std::vector<Written>& written, size_t slot, const std::shared_ptr<const Lines>& lines,
                        bool bold);
    struct Uploaded {
        std::weak_ptr<const Image> picture;
        render::TextureId texture;
    };
    render::TextureId TextureFor(const std::shared_ptr<const Image>& picture);
    void ReleaseUnused();

    render::Renderer& renderer_;
    std::unordered_map<const Image*, Uploaded> textures_;
    std::vector<Written> writtenItems_, writtenLabels_;
    uint64_t nextTextId_ = 1;
    int framesSinceSweep_ = 0;
};

}  // namespace isle::view
