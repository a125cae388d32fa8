/*
 * Stores blocks in a sparse set of cubic chunks and turns each chunk into a list of quads with
 * baked corner shading. Edits change only the cell data and mark the chunks they touch as dirty;
 * RebuildDirty later re-meshes those, so it has to run before ForEachChunkMesh or FaceCount
 * reflects an edit. Three numbers let a renderer skip work: the serial tells worlds apart, the
 * revision moves when any mesh may have changed, and each mesh's stamp tells which chunk did.
 */
#include "platform/render/BlockWorldMesh.h"

#include <string>

#include "platform/core/Log.h"

namespace isle::render {
namespace {

struct FaceFrame {
    glm::ivec3 normal;
    glm::ivec3 corner[4];  // 0/1 per axis, outward winding (as in MeshBuilder)
};

// The index into this table is stored in each vertex as its normal, so the order (+X, -X, +Y, -Y,
// +Z, -Z) is part of the vertex format.
constexpr FaceFrame kFaces[6] = {
    {{1, 0, 0}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
    {{-1, 0, 0}, {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}},
    {{0, 1, 0}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
    {{0, -1, 0}, {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}},
    {{0, 0, 1}, {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}},
    {{0, 0, -1}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
};

// Rounds toward negative infinity for a positive b, where plain division rounds toward zero. With
// b = 16, -1 and -16 both give -1 and -17 gives -2, so chunks on either side of zero are equally
// wide.
int FloorDiv(int a, int b) { return (a >= 0) ? a / b : -((-a + b - 1) / b); }

uint64_t NextSerial() {
    // Only ever compared for equality by the renderer's cache.
    static uint64_t next = 0;
    // The first serial is 1, which leaves 0 free for BlockPass to mean "lay the buffer out again".
    return ++next;
}

}  // namespace

BlockWorldMesh::BlockWorldMesh() : serial_(NextSerial()) {}

// Packs 21 bits per axis, with negative coordinates wrapping (-1 becomes 0x1FFFFF). Keys are
// unique for chunk coordinates from -2^20 to 2^20 - 1; beyond that, two chunks would share a key.
uint64_t BlockWorldMesh::Key(glm::ivec3 c) {
    auto pack = [](int v) { return uint64_t(uint32_t(v) & 0x1FFFFFu); };
    return pack(c.x) | (pack(c.y) << 21) | (pack(c.z) << 42);
}

glm::ivec3 BlockWorldMesh::ChunkOf(glm::ivec3 cell) {
    return {FloorDiv(cell.x, kChunkSize), FloorDiv(cell.y, kChunkSize), FloorDiv(cell.z, kChunkSize)};
}

// Cells run along x first, then z, then y. Mesh repeats this formula inline, so the two must
// change together.
int BlockWorldMesh::LocalIndex(glm::ivec3 cell) {
    const glm::ivec3 l = cell - ChunkOf(cell) * kChunkSize;
    return (l.y * kChunkSize + l.z) * kChunkSize + l.x;
}

const BlockWorldMesh::Chunk* BlockWorldMesh::FindChunk(glm::ivec3 cell) const {
    auto it = chunks_.find(Key(ChunkOf(cell)));
    return it == chunks_.end() ? nullptr : &it->second;
}

BlockWorldMesh::Chunk* BlockWorldMesh::FindChunk(glm::ivec3 cell) {
    auto it = chunks_.find(Key(ChunkOf(cell)));
    return it == chunks_.end() ? nullptr : &it->second;
}

// A hidden block counts as open space, so hiding one bares the faces of its neighbours and stops
// it shading them.
bool BlockWorldMesh::Solid(glm::ivec3 cell) const {
    const Chunk* chunk = FindChunk(cell);
    if (!chunk) return false;
    const int i = LocalIndex(cell);
    return chunk->kinds[size_t(i)] != kEmpty && !chunk->hidden[size_t(i)];
}

// Marks only chunks that exist: a missing neighbour has no faces to update, and creating it here
// would leave empty chunks behind.
void BlockWorldMesh::MarkAround(glm::ivec3 cell) {
    // Faces and corner shading of the 26 neighbours depend on this cell.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Chunk* c = FindChunk(cell + glm::ivec3(dx, dy, dz))) c->dirty = true;
    anyDirty_ = true;
}

void BlockWorldMesh::SetBlock(glm::ivec3 cell, BlockKind kind) {
    // The limit also keeps Mesh's bit per kind within its 32-bit mask.
    if (kind >= kMaxBlockKinds) {
        log::Warn("block world: kind " + std::to_string(kind) + " at cell (" + std::to_string(cell.x) + ", " +
                  std::to_string(cell.y) + ", " + std::to_string(cell.z) + ") is not a block kind; block not placed");
        return;
    }
    const glm::ivec3 chunkCoord = ChunkOf(cell);
    Chunk& chunk = chunks_[Key(chunkCoord)];
    anyDirty_ = anyDirty_ || chunk.dirty;  // a new chunk starts dirty
    chunk.mesh.origin = chunkCoord * kChunkSize;
    chunk.mesh.key = Key(chunkCoord);
    const auto i = size_t(LocalIndex(cell));
    // Placing the same kind again costs no re-mesh, and a hidden block stays hidden.
    if (chunk.kinds[i] == kind) return;
    if (chunk.kinds[i] == kEmpty) {
        ++chunk.count;
        ++blockCount_;
        chunk.hidden[i] = false;
    }
    // Swapping one kind for another leaves the counts and the hidden flag alone; only filling an
    // empty cell resets the flag.
    chunk.kinds[i] = kind;
    MarkAround(cell);
}

// An emptied chunk stays in the map, marked dirty, until RebuildDirty erases it.
void BlockWorldMesh::ClearBlock(glm::ivec3 cell) {
    Chunk* chunk = FindChunk(cell);
    if (!chunk) return;
    const auto i = size_t(LocalIndex(cell));
    if (chunk->kinds[i] == kEmpty) return;
    chunk->kinds[i] = kEmpty;
    chunk->hidden[i] = false;
    --chunk->count;
    --blockCount_;
    MarkAround(cell);
}

// Hiding keeps the kind and the counts, so GetBlock still reports the block and its chunk is not
// dropped as empty.
void BlockWorldMesh::SetVisible(glm::ivec3 cell, bool visible) {
    Chunk* chunk = FindChunk(cell);
    if (!chunk) return;
    const auto i = size_t(LocalIndex(cell));
    if (chunk->kinds[i] == kEmpty || chunk->hidden[i] == !visible) return;
    chunk->hidden[i] = !visible;
    MarkAround(cell);
}

void BlockWorldMesh::Clear() {
    // The serial stays the same, so the revision is what tells the renderer that the chunks are
    // gone.
    if (!chunks_.empty()) ++revision_;
    chunks_.clear();
    blockCount_ = 0;
}

std::optional<BlockKind> BlockWorldMesh::GetBlock(glm::ivec3 cell) const {
    const Chunk* chunk = FindChunk(cell);
    if (!chunk) return std::nullopt;
    const uint8_t k = chunk->kinds[size_t(LocalIndex(cell))];
    if (k == kEmpty) return std::nullopt;
    return k;
}

bool BlockWorldMesh::IsVisible(glm::ivec3 cell) const { return Solid(cell); }

// Returns the number of dirty chunks handled, erased ones included. The order of chunks does not
// matter, because Mesh reads its neighbours' cells and not their meshes, and an erased chunk reads
// as empty just as it did before.
int BlockWorldMesh::RebuildDirty() {
    if (!anyDirty_) return 0;
    anyDirty_ = false;
    int rebuilt = 0;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Chunk& chunk = it->second;
        if (chunk.dirty) {
            ++rebuilt;
            if (chunk.count == 0) {
                it = chunks_.erase(it);
                continue;
            }
            Mesh(chunk);
            chunk.dirty = false;
        }
        ++it;
    }
    if (rebuilt > 0) ++revision_;
    return rebuilt;
}

void BlockWorldMesh::Mesh(Chunk& chunk) {
    std::vector<BlockVertex>& out = chunk.mesh.vertices;
    out.clear();
    // A new stamp is given even if the faces come out the same; BlockPass::Patch resends a chunk
    // whenever its stamp differs.
    chunk.mesh.stamp = ++meshStamp_;
    chunk.mesh.kinds = 0;
    const glm::ivec3 origin = chunk.mesh.origin;
    // Most neighbours lie in the same chunk: read those without a map lookup.
    auto solid = [&](glm::ivec3 cell) {
        const glm::ivec3 l = cell - origin;
        if (l.x < 0 || l.y < 0 || l.z < 0 || l.x >= kChunkSize || l.y >= kChunkSize || l.z >= kChunkSize)
            return Solid(cell);
        const auto i = size_t((l.y * kChunkSize + l.z) * kChunkSize + l.x);
        return chunk.kinds[i] != kEmpty && !chunk.hidden[i];
    };
    for (int ly = 0; ly < kChunkSize; ++ly)
        for (int lz = 0; lz < kChunkSize; ++lz)
            for (int lx = 0; lx < kChunkSize; ++lx) {
                const auto i = size_t((ly * kChunkSize + lz) * kChunkSize + lx);
                const uint8_t kind = chunk.kinds[i];
                if (kind == kEmpty) continue;
                // Recorded before the hidden test, so that the renderer can reserve room for
                // blocks that may be shown later.
                chunk.mesh.kinds |= uint32_t(1) << kind;
                if (chunk.hidden[i]) continue;
                const glm::ivec3 cell = origin + glm::ivec3(lx, ly, lz);
                for (int f = 0; f < 6; ++f) {
                    const FaceFrame& face = kFaces[f];
                    const glm::ivec3 front = cell + face.normal;
                    if (solid(front)) continue;
                    // Tangent axes of the face: the two axes the normal does not use.
                    const int axis = face.normal.x != 0 ? 0 : (face.normal.y != 0 ? 1 : 2);
                    const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
                    BlockVertex v[4];
                    for (int c = 0; c < 4; ++c) {
                        const glm::ivec3 bits = face.corner[c];
                        glm::ivec3 du(0), dv(0);
                        du[ua] = bits[ua] ? 1 : -1;
                        dv[va] = bits[va] ? 1 : -1;
                        // Looks at the layer of cells in front of the face: the two that share an
                        // edge with this corner, and the one diagonal to it.
                        const bool s1 = solid(front + du), s2 = solid(front + dv);
                        const bool corner = solid(front + du + dv);
                        // 3 is fully open and 0 darkest. One side alone gives 2, a side plus the
                        // diagonal gives 1; two sides close the corner off, so the diagonal no
                        // longer counts.
                        const int ao = (s1 && s2) ? 0 : 3 - int(s1) - int(s2) - int(corner);
                        v[c] = {float(cell.x + bits.x), float(cell.y + bits.y), float(cell.z + bits.z),
                                uint8_t(f), kind, uint8_t(ao)};
                    }
                    // Split the quad along the diagonal whose ends are lighter, so the
                    // shading interpolates without a crease.
                    if (v[0].ao + v[2].ao < v[1].ao + v[3].ao) {
                        // BlockPass's indices split each quad from corner 0 to corner 2. Moving
                        // the corners round by one makes the old 1-3 diagonal the split and keeps
                        // the winding: shades 1, 3, 3, 3 compare as 4 < 6 and are turned.
                        const BlockVertex first = v[0];
                        v[0] = v[1], v[1] = v[2], v[2] = v[3], v[3] = first;
                    }
                    out.insert(out.end(), v, v + 4);
                }
            }
}

// Skips chunks whose blocks are all hidden or enclosed.
void BlockWorldMesh::ForEachChunkMesh(const std::function<void(const ChunkMesh&)>& visit) const {
    for (const auto& [key, chunk] : chunks_)
        if (!chunk.mesh.vertices.empty()) visit(chunk.mesh);
}

size_t BlockWorldMesh::FaceCount() const {
    size_t faces = 0;
    for (const auto& [key, chunk] : chunks_) faces += chunk.mesh.vertices.size() / 4;
    return faces;
}

}  // namespace isle::render
