#pragma once
// Turns the world's UI draw list (platform/ui/UiDrawList.h) into the
// renderer's UI items and, for world-space canvases (names over heads),
// camera-facing labels. Owns the textures it uploads for pictures, keyed by
// the picture; a texture goes when its picture is no longer used by anyone.
//
// Screen records are already framebuffer pixels (the world's screen size is
// the framebuffer's), lower-left origin, so they pass through unchanged.
// World canvases draw their texts only: the renderer has no world quads.

#include <memory>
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

    // Appends `list`'s screen layers to frame.ui and its world texts to
    // frame.labels, each label moved by `offset` (the frame's origin shift).
    void Fill(const UiDrawList& list, render::RenderFrame& frame, const glm::vec3& offset);

    size_t textureCount() const { return textures_.size(); }

private:
    struct Uploaded {
        std::weak_ptr<const Image> picture;
        render::TextureId texture;
    };
    render::TextureId TextureFor(const std::shared_ptr<const Image>& picture);
    void ReleaseUnused();

    render::Renderer& renderer_;
    std::unordered_map<const Image*, Uploaded> textures_;
    int framesSinceSweep_ = 0;
};

}  // namespace isle::view
