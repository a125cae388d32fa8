#pragma once
// GPU meshes and the draw items that instance them (internal to the renderer).
// Opaque items are grouped by mesh, one instanced call per mesh; transparent
// items are drawn back to front, consecutive items of one mesh sharing a call.

#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/render/FrameContext.h"
#include "platform/render/MeshData.h"

namespace isle::render {

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // `gl` must outlive the pass.
    bool Init(GlState& gl);
    // Init starts building the pass's programs; FinishPrograms waits for
    // them and says whether they all built (see GlProgram).
    bool FinishPrograms();
    MeshId Upload(const MeshData& mesh);
    void Release(MeshId id);

    void DrawOpaque(const FrameContext& context, DrawCounter& counter);
    void DrawTransparent(const FrameContext& context, DrawCounter& counter);

private:
    // Each mesh has its own per-instance buffer, which its vertex array
    // points at once: a run of the mesh then only uploads its instances,
    // where pointing ten attributes at a slice of a shared buffer cost ten
    // calls per run (each a trip through the browser's GL).
    struct Instance {
        float model[16];
        float tint[4];
        float flash[4];
        float palette[16];
    };
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
        // What its instance buffer holds: a run the same as the last one of
        // the mesh (scenery standing still) draws without another upload.
        std::vector<Instance> uploaded;
    };
    GpuMesh* Find(MeshId id);
    void DrawRuns(const std::vector<const DrawItem*>& items, DrawCounter& counter, glm::vec2 fade);

    GlState* gl_ = nullptr;
    GlProgram program_;
    std::vector<GpuMesh> meshes_;  // MeshId n lives at n - 1; released slots have vao 0
    std::vector<Instance> scratch_;
    bool reportedBadMesh_ = false;
};

}  // namespace isle::render
