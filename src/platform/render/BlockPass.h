#pragma once
// Draws a BlockWorldMesh (internal to the renderer). All chunk meshes live in
// one vertex buffer, grouped by pattern and drawn with one call per pattern
// in use (each pattern has its own program, so pixels run only its code);
// the buffer is rebuilt from the CPU meshes whenever the world's revision or
// the palette changes (an edit re-meshes only its chunks, and copying a few
// thousand faces is far cheaper than a draw call per chunk on the software
// rasteriser and on phones).

#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/render/BlockPalette.h"
#include "platform/render/BlockWorldMesh.h"
#include "platform/render/FrameContext.h"
#include "platform/render/Shaders.h"

namespace isle::render {

class BlockPass {
public:
    // The solid island, and the see-through blocks drawn over everything
    // opaque (blended at one opacity, without writing depth). Each layer is
    // a world of its own with buffers of its own; both share the programs.
    enum class Layer : uint8_t { Solid, SeeThrough };

    BlockPass() = default;
    ~BlockPass();
    BlockPass(const BlockPass&) = delete;
    BlockPass& operator=(const BlockPass&) = delete;

    // `gl` must outlive the pass.
    bool Init(GlState& gl);
    // Init starts building the pass's programs; FinishPrograms waits for
    // them and says whether they all built (see GlProgram).
    bool FinishPrograms();
    void SetPalette(const BlockPalette& palette);
    const BlockPalette& Palette() const { return palette_; }

    // Re-meshes dirty chunks, uploads when changed, draws the layer at
    // `opacity` (the caller sets blending for a see-through layer). Returns
    // the chunks rebuilt.
    int Draw(const FrameContext& context, BlockWorldMesh& world, DrawCounter& counter, Layer layer = Layer::Solid,
             float opacity = 1.0f);

private:
    struct Range {
        size_t firstQuad = 0, quads = 0;
    };
    struct Buffers {
        Range ranges[shaders::kBlockPatterns];
        GLuint vao = 0, vertices = 0, indices = 0;
        size_t quads = 0, indexQuads = 0;
        uint64_t serial = 0, revision = ~uint64_t(0);
    };
    bool InitBuffers(Buffers& b);
    void Upload(const BlockWorldMesh& world, Buffers& b);

    GlState* gl_ = nullptr;
    GlProgram programs_[shaders::kBlockPatterns];
    BlockPalette palette_ = BlockPalette::Default();
    // The palette as the programs' uniform arrays, made when it changes.
    glm::vec4 base_[kMaxBlockKinds];
    glm::vec3 accent_[kMaxBlockKinds];
    // Which palette each program holds: the arrays are sent (and compared)
    // only when the palette changed since, not every frame.
    uint64_t paletteRevision_ = 1;
    uint64_t programPalette_[shaders::kBlockPatterns] = {};
    // Likewise each program's opacity (below 0 before the first draw): the
    // solid layer draws at 1 every frame, and a lookup by name costs.
    float programOpacity_[shaders::kBlockPatterns];
    Buffers buffers_[2];
    std::vector<BlockVertex> scratch_[shaders::kBlockPatterns];
};

}  // namespace isle::render
