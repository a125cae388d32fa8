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
    BlockPass() = default;
    ~BlockPass();
    BlockPass(const BlockPass&) = delete;
    BlockPass& operator=(const BlockPass&) = delete;

    bool Init();
    void SetPalette(const BlockPalette& palette) {
        palette_ = palette;
        revision_ = ~uint64_t(0);  // faces regroup by their kinds' new patterns
    }
    const BlockPalette& Palette() const { return palette_; }

    // Re-meshes dirty chunks, uploads when changed, draws. Returns the chunks rebuilt.
    int Draw(const FrameContext& context, BlockWorldMesh& world, DrawCounter& counter);

private:
    void Upload(const BlockWorldMesh& world);

    struct Range {
        size_t firstQuad = 0, quads = 0;
    };
    GlProgram programs_[shaders::kBlockPatterns];
    Range ranges_[shaders::kBlockPatterns];
    BlockPalette palette_ = BlockPalette::Default();
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    size_t quads_ = 0, indexQuads_ = 0;
    uint64_t serial_ = 0, revision_ = ~uint64_t(0);
    std::vector<BlockVertex> scratch_[shaders::kBlockPatterns];
};

}  // namespace isle::render
