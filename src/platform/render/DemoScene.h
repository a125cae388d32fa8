#pragma once
// A self-contained showcase scene for the renderer's demo program and
// benchmark: an island of a few thousand blocks at sea, eight characters with
// name labels, wildlife, props, effects and a HUD. Deterministic for a given
// time, so screenshots and frame timings are repeatable.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/BlockWorldMesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"

namespace isle::render {

class DemoScene {
public:
    // Builds the island and uploads the figures' meshes; `renderer` must outlive the scene.
    explicit DemoScene(Renderer& renderer);

    // Fills `frame` for `time` seconds into the scene, for a target of
    // `viewport` pixels. View 0 follows the player from behind (the game's
    // camera); view 1 looks back at the island from the far side.
    void Fill(RenderFrame& frame, float time, glm::ivec2 viewport, int view = 0);

    BlockWorldMesh& World() { return world_; }

private:
    struct UploadedFigure {
        FigureBlueprint blueprint;
        std::vector<MeshId> partMeshes;  // per part
    };
    UploadedFigure Upload(FigureBlueprint blueprint);
    void BuildIsland();
    float Ground(float x, float z) const;  // height of the top block's surface at a column
    // Appends a figure's parts, limbs swung by `walkPhase` and wings by `flap` (radians).
    void AddFigure(RenderFrame& frame, const UploadedFigure& figure, const glm::mat4& model, glm::vec4 tint,
                   float walkPhase, float flap) const;

    Renderer& renderer_;
    BlockWorldMesh world_;
    UploadedFigure character_, bear_, bee_, bird_, tree_, crate_, anvil_, arrow_;
    MeshId ghostBlock_;
    TextureId disc_, ring_;
};

}  // namespace isle::render
