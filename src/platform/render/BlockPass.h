#pragma once
// Draws a BlockWorldMesh (internal to the renderer). All chunk meshes live in
// one vertex buffer, grouped by pattern and drawn with one call per pattern
// in use (each pattern has its own program, so pixels run only its code):
// a draw call per chunk costs far more on the software rasteriser and on
// phones than the faces themselves.
//
// Within a pattern's range every chunk has a slot of its own, a little larger
// than its faces, the spare quads degenerate (no pixels). An edit re-meshes
// only its chunks and sends only their slots; the whole buffer is laid out
// again only when a slot overflows, a chunk appears, the chunks' order
// changes or the palette does. The slots follow the world's own order of
// chunks, so that blended faces draw in the same order however the buffer
// came to be.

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
    // One chunk's place in the buffer: per pattern, its first quad, how many
    // quads it may hold and how many of them are faces.
    struct Slot {
        uint64_t key = 0;    // the chunk's
        uint64_t stamp = 0;  // the chunk mesh's stamp when it was sent
        uint64_t seen = 0;   // the last Patch that met the chunk
        size_t first[shaders::kBlockPatterns] = {};
        uint32_t capacity[shaders::kBlockPatterns] = {};
        uint32_t faces[shaders::kBlockPatterns] = {};
    };
    struct Buffers {
        Range ranges[shaders::kBlockPatterns];
        size_t faces[shaders::kBlockPatterns] = {};  // the ranges' faces, the rest being spare
        GLuint vao = 0, vertices = 0, indices = 0;
        size_t quads = 0, indexQuads = 0;
        // Serial 0 is no world's: the next upload lays the buffer out afresh.
        uint64_t serial = 0, revision = ~uint64_t(0);
        uint64_t patches = 0;
        std::vector<Slot> slots;  // in the world's order of chunks
    };
    bool InitBuffers(Buffers& b);
    // Sorts one chunk's faces by pattern into scratch_.
    void Sort(const BlockWorldMesh::ChunkMesh& chunk);
    // Lays the whole buffer out again.
    void Upload(const BlockWorldMesh& world, Buffers& b);
    // Sends only the chunks re-meshed since; false when the layout cannot
    // hold them (then Upload must follow).
    bool Patch(const BlockWorldMesh& world, Buffers& b);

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
    // Each kind's pattern (the programs' index), and which patterns a set of
    // kinds (a bit per kind) draws with.
    uint8_t patternOf_[kMaxBlockKinds] = {};
    uint32_t PatternsOf(uint32_t kinds) const;
    Buffers buffers_[2];
    std::vector<BlockVertex> scratch_[shaders::kBlockPatterns];     // the whole buffer, by pattern
    std::vector<BlockVertex> chunkFaces_[shaders::kBlockPatterns];  // one chunk's faces, by pattern
};

}  // namespace isle::render
