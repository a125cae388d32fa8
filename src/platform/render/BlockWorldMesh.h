#pragma once
// The island's blocks as the renderer sees them: unit cubes on integer cells
// (cell c spans [c, c + 1] in metres), each with a kind. The engine edits it
// as blocks are placed, broken, hidden or restored; the mesh keeps one chunk
// of kChunkSize^3 cells per region and re-meshes only the chunks an edit
// touched, emitting only faces that border an empty or hidden cell.
//
// Pure CPU: no GL. The renderer calls RebuildDirty() before drawing and
// uploads the chunk meshes whenever Revision() changes. Not thread-safe.

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/BlockPalette.h"

namespace isle::render {

// One corner of an exposed face. Four make a quad, wound so that the
// triangles (0, 1, 2) and (0, 2, 3) face outward.
struct BlockVertex {
    float x, y, z;   // world position of the corner
    uint8_t normal;  // face: 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z
    uint8_t kind;
    uint8_t ao;      // 0 (corner enclosed) .. 3 (open)
    uint8_t pad = 0;
};
static_assert(sizeof(BlockVertex) == 16);

constexpr int kChunkSize = 16;

class BlockWorldMesh {
public:
    BlockWorldMesh();

    // Places or replaces the block at `cell`. Kinds at or past kMaxBlockKinds
    // are refused with a log line.
    void SetBlock(glm::ivec3 cell, BlockKind kind);
    void ClearBlock(glm::ivec3 cell);
    // A hidden block keeps its kind but is drawn as if absent (a broken block
    // waiting to come back, a bridge block not yet built).
    void SetVisible(glm::ivec3 cell, bool visible);
    void Clear();

    std::optional<BlockKind> GetBlock(glm::ivec3 cell) const;
    bool IsVisible(glm::ivec3 cell) const;  // false for empty cells
    size_t BlockCount() const { return blockCount_; }

    // Re-meshes every chunk an edit touched since the last call; returns how
    // many chunks were rebuilt.
    int RebuildDirty();

    struct ChunkMesh {
        glm::ivec3 origin{0};               // first cell of the chunk
        std::vector<BlockVertex> vertices;  // 4 per face
        uint64_t key = 0;                   // the chunk's own, the same for as long as it exists
        // Changes whenever the chunk is re-meshed, so that a renderer holding
        // a copy can send only the chunks that changed; never reused by a world.
        uint64_t stamp = 0;
        // Bit k set when the chunk holds a block of kind k, shown or hidden:
        // the kinds whose faces an edit inside the chunk can bare.
        uint32_t kinds = 0;
    };
    static_assert(kMaxBlockKinds <= 32, "ChunkMesh::kinds has a bit per kind");
    // Visits the current meshes (as of the last RebuildDirty).
    void ForEachChunkMesh(const std::function<void(const ChunkMesh&)>& visit) const;
    size_t FaceCount() const;

    // Changes whenever RebuildDirty changed any chunk mesh.
    uint64_t Revision() const { return revision_; }
    // Distinguishes this world from any other one the renderer has seen.
    uint64_t Serial() const { return serial_; }

private:
    static constexpr int kCells = kChunkSize * kChunkSize * kChunkSize;
    static constexpr uint8_t kEmpty = 0xFF;

    struct Chunk {
        ChunkMesh mesh;
        std::vector<uint8_t> kinds = std::vector<uint8_t>(kCells, kEmpty);
        std::vector<bool> hidden = std::vector<bool>(kCells, false);
        int count = 0;
        bool dirty = true;
    };

    static uint64_t Key(glm::ivec3 chunk);
    static glm::ivec3 ChunkOf(glm::ivec3 cell);
    static int LocalIndex(glm::ivec3 cell);

    const Chunk* FindChunk(glm::ivec3 cell) const;
    Chunk* FindChunk(glm::ivec3 cell);
    bool Solid(glm::ivec3 cell) const;  // present and visible
    void MarkAround(glm::ivec3 cell);
    void Mesh(Chunk& chunk);

    std::unordered_map<uint64_t, Chunk> chunks_;
    // Some chunk may be dirty: RebuildDirty walks the chunks only then, as
    // most frames edit nothing.
    bool anyDirty_ = false;
    size_t blockCount_ = 0;
    uint64_t revision_ = 0;
    uint64_t meshStamp_ = 0;
    uint64_t serial_;
};

}  // namespace isle::render
