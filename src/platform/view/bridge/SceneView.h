#pragma once
// SceneView: the bridge from the scene to the renderer. Each frame, at the
// world's render stage, it builds a RenderFrame from the world (the current
// camera, or a default view of the island when there is none; light and sky;
// the block world; the mesh renderers, instanced by mesh; the particles of
// live particle systems; blob shadows; world labels and the screen UI) and
// calls Renderer::Render. Headless worlds have none.
//
// Ownership: made by the program after the window and the renderer, and
// destroyed before them; it adds itself to the world's systems and removes
// itself again. It uploads the meshes it needs on first use and keeps the
// block world's CPU mesh in step with the world's BlockRenderers.
//
// Origin shift: the renderer's block cells span [c, c + 1] while the game's
// blocks are centred on whole x and z, so the whole picture is drawn moved by
// half a cell in x and z (kOriginShift). Nothing the player sees changes; only
// positions handed to the renderer carry the shift.

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/World.h"
#include "platform/render/BlockWorldMesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/UiDrawList.h"
#include "platform/view/bridge/MeshLibrary.h"
#include "platform/view/bridge/UiBridge.h"

namespace isle::render {
class Renderer;
}

namespace isle {

class MeshRenderer;

class SceneView final : public WorldSystem {
public:
    static constexpr glm::vec3 kOriginShift{0.5f, 0.0f, 0.5f};

    SceneView(World& world, render::Renderer& renderer);
    ~SceneView() override;
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    // The pixels drawn into (the window's framebuffer or the off-screen
    // target). The program keeps the world's screen size equal to it.
    void SetTargetSize(glm::ivec2 size) { targetSize_ = size; }
    glm::ivec2 targetSize() const { return targetSize_; }

    // Off: frames are built but not drawn (a paused or minimised window).
    void SetDrawing(bool on) { drawing_ = on; }

    void Render() override;
    // Builds this frame's description without drawing it (tests, tools).
    const render::RenderFrame& BuildFrame();

    const render::RenderFrame& lastFrame() const { return frame_; }
    const render::BlockWorldMesh& blocks() const { return blocks_; }
    // The see-through blocks (their cells are empty in blocks()).
    const render::BlockWorldMesh& seeThroughBlocks() const { return seeThrough_; }
    render::Renderer& renderer() { return renderer_; }

private:
    void SyncBlocks();
    void FillCamera();
    void FillMeshes();
    void FillParticles();
    void FillShadows();
    // A library mesh, uploaded on first use, and whether it has palette slots.
    struct KnownMesh {
        render::MeshId id;
        bool recolourable = false;
    };
    KnownMesh MeshFor(const std::string& name);
    // The mesh of the renderer at `index` in the registry's list.
    KnownMesh MeshFor(const MeshRenderer& renderer, size_t index);
    render::BlockKind KindFor(uint16_t lookId);

    World& world_;
    render::Renderer& renderer_;
    view::MeshLibrary library_;
    view::UiBridge ui_;
    UiDrawList uiList_;
    render::BlockWorldMesh blocks_;
    render::BlockWorldMesh seeThrough_;
    float seeThroughOpacity_ = 0.3f;
    render::RenderFrame frame_;
    std::unordered_map<std::string, KnownMesh> meshes_;
    // Each renderer's mesh as of the last frame, with the name it was found
    // by: comparing a short name costs less than hashing it for meshes_.
    struct RendererMesh {
        std::string name;
        KnownMesh mesh;
    };
    std::unordered_map<const MeshRenderer*, RendererMesh> rendererMeshes_;
    // Last frame's entry for each place in the registry's list of renderers,
    // which keeps its order from frame to frame: most renderers are found
    // where they were, without hashing. Entries point into rendererMeshes_.
    struct RendererSlot {
        const MeshRenderer* renderer = nullptr;
        RendererMesh* known = nullptr;
    };
    std::vector<RendererSlot> rendererSlots_;
    std::vector<int16_t> lookKinds_;  // per registry look id: kind, or -1 not yet resolved
    glm::ivec2 targetSize_{540, 1170};
    bool synced_ = false;
    bool drawing_ = true;
};

}  // namespace isle
