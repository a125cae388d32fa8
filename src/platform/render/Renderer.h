#pragma once
// The OpenGL ES 3.0 renderer: draws a RenderFrame (see RenderFrame.h) into
// the current context's window, or into an off-screen target for
// screenshots and tests. It owns every GL object it makes; meshes and
// textures are uploaded once and referred to by handle.
//
// Lifetime: create after the GL context is current (Window::Open) and
// destroy before the context goes. All calls on the context's thread.
// Pass order each frame: blocks, opaque meshes, sea, sky (where nothing
// else is), blob shadows, transparent meshes (back to front), particles,
// labels, UI.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/content/Image.h"
#include "platform/render/BlockPalette.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderFrame.h"

namespace isle::render {

class Font;

struct RendererOptions {
    std::string fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    int fontIndex = 0;  // face within a collection
};

struct FrameStats {
    int drawCalls = 0;
    uint64_t triangles = 0;
    int chunksRebuilt = 0;  // block chunks re-meshed for this frame
};

class Renderer {
public:
    // Null (with a log line) when the context cannot run the shaders. A
    // missing font is not fatal: texts are skipped.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options = {});
    // Create without the wait for its shader programs: they build while the
    // caller goes on (in a browser, in the GPU process, side by side with the
    // page's own work). FinishPrograms then waits for them and says whether
    // they all built, logging each that did not; the first Render calls it
    // if no one has, and a renderer whose programs failed draws nothing.
    static std::unique_ptr<Renderer> Start(const RendererOptions& options = {});
    bool FinishPrograms();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // An invalid mesh is refused with a log line and gives an empty MeshId.
    MeshId UploadMesh(const MeshData& mesh);
    void ReleaseMesh(MeshId mesh);
    // RGBA image, rows top-down. `smooth` picks linear over nearest filtering.
    TextureId UploadTexture(const Image& image, bool smooth = true);
    void ReleaseTexture(TextureId texture);

    void SetBlockLook(BlockKind kind, const BlockLook& look);

    // From now on frames go to an off-screen colour and depth target of
    // `size` pixels, whatever the window's size. Sizes are clamped to the
    // context's limit; false if the target cannot be made.
    bool UseOffscreenTarget(glm::ivec2 size);
    // Back to drawing into the window's framebuffer.
    void UseWindowTarget();

    // Draws one frame. `framebufferSize` is the window's framebuffer in
    // pixels; it is ignored while an off-screen target is in use.
    void Render(const RenderFrame& frame, glm::ivec2 framebufferSize);
    const FrameStats& LastFrameStats() const { return stats_; }

    // The pixels of the last rendered frame (off-screen target, or the
    // window's back buffer before the swap), rows top-down for PNG files.
    Image ReadPixels() const;

    // Blocks until the GPU has finished every submitted frame (benchmarks
    // time whole frames with it; the game never needs it).
    void Finish();

    // The text face, for measuring; may have no face loaded.
    Font& TextFont();

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace isle::render
