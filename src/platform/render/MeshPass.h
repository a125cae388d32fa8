#pragma once
// GPU meshes and the draw items that instance them (internal to the renderer).
// Opaque items are grouped by mesh, one instanced call per mesh; transparent
// items are drawn back to front, consecutive items of one mesh sharing a call.

#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/render/FrameContext.h"
#include "platform/render/MeshData.h"
#include "platform/render/Shaders.h"

namespace isle::render {

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // `gl` must outlive the pass. `multiDraw`: the context has WebGL's
    // multi-draw extension, which draws all of a pass's runs in one call.
    bool Init(GlState& gl, bool multiDraw);
    // Init starts building the pass's programs; FinishPrograms waits for
    // them and says whether they all built (see GlProgram).
    bool FinishPrograms();
    MeshId Upload(const MeshData& mesh);
    void Release(MeshId id);

    // Sorts the frame's items and uploads their instance data; each frame
    // before DrawOpaque and DrawTransparent.
    void Prepare(const FrameContext& context);
    void DrawOpaque(const FrameContext& context, DrawCounter& counter);
    void DrawTransparent(const FrameContext& context, DrawCounter& counter);

private:
    // Every mesh lives in one vertex and one index buffer, drawn through one
    // vertex array, and the frame's instances in one float texture, uploaded
    // once: a run of a mesh then costs its first instance's number and its
    // draw, where a vertex array and an instance buffer per mesh cost a bind
    // of each and an upload per run (each a trip through the browser's GL).
    // WebGL has no base instance, so the shader finds a run's instances
    // from uFirst (with multi-draw, uFirsts by gl_DrawID) and gl_InstanceID.
    struct Vertex {
        float position[3];
        float normal[3];
        uint8_t colour[4];
        uint8_t palette[2];  // slot (0: none), shade
        uint8_t pad[2];
    };
    struct Instance {  // kTexelsPerInstance RGBA texels
        float model[16];
        float tint[4];
        float flash[4];
        float palette[16];
    };
    static constexpr int kTexelsPerInstance = shaders::kMeshTexelsPerInstance;
    static_assert(sizeof(Instance) == kTexelsPerInstance * 4 * sizeof(float), "the mesh program reads it so");
    static constexpr int kInstancesPerRow = shaders::kMeshInstancesPerRow;
    static constexpr int kInstanceUnit = 2;      // texture unit of the instances
    struct GpuMesh {
        std::vector<Vertex> vertices;   // kept to lay the shared buffers out again
        std::vector<uint32_t> indices;  // into vertices
        size_t firstIndex = 0;          // where they start in the shared index buffer
        bool live = false;
    };
    GpuMesh* Find(MeshId id);
    // Lays every live mesh out in the shared buffers, after an upload or a release.
    void SyncGeometry();
    void UploadInstances();
    // Draws `items`, whose instances start at `first` in the frame's order.
    void DrawRuns(GlProgram& program, const std::vector<const DrawItem*>& items, size_t first, DrawCounter& counter,
                  glm::vec2 fade);

    GlState* gl_ = nullptr;
    // The opaque and the transparent items draw with programs of their own,
    // built from one source, so that each keeps its fade and its runs' first
    // instances set from one frame to the next.
    GlProgram opaqueProgram_, transparentProgram_;
    bool multiDraw_ = false;
    // One call's runs, as multi-draw takes them.
    std::vector<GLsizei> runCounts_, runInstances_;
    std::vector<const void*> runOffsets_;
    std::vector<int> runFirsts_;
    std::vector<std::pair<float, const DrawItem*>> sorted_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceTexture_ = 0;
    int instanceRows_ = 0;  // the texture's height
    int maxInstanceRows_ = 0;
    bool geometryDirty_ = false;
    std::vector<GpuMesh> meshes_;  // MeshId n lives at n - 1; released slots are not live
    std::vector<const DrawItem*> opaque_, transparent_;
    std::vector<Instance> instances_;  // opaque_ then transparent_, padded to whole rows
    std::vector<Instance> uploaded_;   // what the texture holds
    bool reportedBadMesh_ = false;
    bool reportedTooMany_ = false;
};

}  // namespace isle::render
