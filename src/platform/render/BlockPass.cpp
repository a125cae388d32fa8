#include "platform/render/BlockPass.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/render/Shaders.h"

namespace isle::render {

BlockPass::~BlockPass() {
    if (!gl_) return;
    for (Buffers& b : buffers_) {
        gl_->DeleteVertexArray(b.vao);
        gl_->DeleteBuffer(b.vertices);
        gl_->DeleteBuffer(b.indices);
    }
}

void BlockPass::SetPalette(const BlockPalette& palette) {
    palette_ = palette;
    ++paletteRevision_;
    for (Buffers& b : buffers_) b.serial = 0;  // faces regroup by their kinds' new patterns
    for (int k = 0; k < kMaxBlockKinds; ++k) {
        const BlockLook& look = palette_.Get(BlockKind(k));
        const int pattern = int(look.pattern);
        patternOf_[k] = uint8_t(pattern < shaders::kBlockPatterns ? pattern : 0);
        base_[k] = glm::vec4(look.base, float(look.pattern));
        accent_[k] = look.accent;
    }
}

bool BlockPass::Init(GlState& gl) {
    gl_ = &gl;
    std::fill(std::begin(programOpacity_), std::end(programOpacity_), -1.0f);
    SetPalette(palette_);
    for (int p = 0; p < shaders::kBlockPatterns; ++p) {
        const shaders::Source source = shaders::Blocks(p);
        programs_[p].Start("blocks " + std::to_string(p), source.vertex, source.fragment);
    }
    for (Buffers& b : buffers_)
        if (!InitBuffers(b)) return false;
    return true;
}

bool BlockPass::FinishPrograms() {
    bool ok = true;
    for (GlProgram& program : programs_) ok = program.Finish() && ok;  // each broken one named
    return ok;
}

bool BlockPass::InitBuffers(Buffers& b) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    gl_->BindVertexArray(b.vao);
    gl_->BindArrayBuffer(b.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BlockVertex), reinterpret_cast<void*>(offsetof(BlockVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(BlockVertex),
                          reinterpret_cast<void*>(offsetof(BlockVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    return true;
}

namespace {

// A chunk's slot holds its faces of a pattern and some spare, so that most
// edits (a broken block bares up to five faces) fit where the chunk already
// is. A pattern the chunk shows no face of gets room only when the chunk
// holds a block of such a kind, hidden or covered, that an edit may bare.
uint32_t Capacity(size_t faces, bool present) {
    return faces || present ? uint32_t(faces + faces / 4 + 16) : 0;
}

}  // namespace

void BlockPass::Sort(const BlockWorldMesh::ChunkMesh& chunk) {
    for (std::vector<BlockVertex>& group : chunkFaces_) group.clear();
    // All four corners of a face share its kind, so faces move whole.
    for (size_t q = 0; q + 4 <= chunk.vertices.size(); q += 4) {
        const int pattern = patternOf_[chunk.vertices[q].kind];
        chunkFaces_[pattern].insert(chunkFaces_[pattern].end(), chunk.vertices.begin() + ptrdiff_t(q),
                                    chunk.vertices.begin() + ptrdiff_t(q + 4));
    }
}

uint32_t BlockPass::PatternsOf(uint32_t kinds) const {
    uint32_t patterns = 0;
    for (int k = 0; kinds; ++k, kinds >>= 1)
        if (kinds & 1) patterns |= uint32_t(1) << patternOf_[k];
    return patterns;
}

void BlockPass::Upload(const BlockWorldMesh& world, Buffers& b) {
    for (std::vector<BlockVertex>& group : scratch_) group.clear();
    b.slots.clear();
    world.ForEachChunkMesh([&](const BlockWorldMesh::ChunkMesh& chunk) {
        Sort(chunk);
        const uint32_t present = PatternsOf(chunk.kinds);
        Slot& slot = b.slots.emplace_back();
        slot.key = chunk.key;
        slot.stamp = chunk.stamp;
        for (int p = 0; p < shaders::kBlockPatterns; ++p) {
            std::vector<BlockVertex>& group = scratch_[p];
            const size_t faces = chunkFaces_[p].size() / 4;
            slot.first[p] = group.size() / 4;  // within the pattern's range until the ranges are known
            slot.faces[p] = uint32_t(faces);
            slot.capacity[p] = Capacity(faces, present >> p & 1);
            group.insert(group.end(), chunkFaces_[p].begin(), chunkFaces_[p].end());
            group.resize(group.size() + (slot.capacity[p] - faces) * 4, BlockVertex{});
        }
    });
    b.quads = 0;
    for (int p = 0; p < shaders::kBlockPatterns; ++p) {
        b.ranges[p] = {b.quads, scratch_[p].size() / 4};
        b.quads += b.ranges[p].quads;
        b.faces[p] = 0;
    }
    for (Slot& slot : b.slots)
        for (int p = 0; p < shaders::kBlockPatterns; ++p) {
            slot.first[p] += b.ranges[p].firstQuad;
            b.faces[p] += slot.faces[p];
        }
    gl_->BindVertexArray(b.vao);
    gl_->BindArrayBuffer(b.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.quads * 4 * sizeof(BlockVertex)), nullptr, GL_DYNAMIC_DRAW);
    for (int p = 0; p < shaders::kBlockPatterns; ++p)
        if (b.ranges[p].quads)
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(b.ranges[p].firstQuad * 4 * sizeof(BlockVertex)),
                            GLsizeiptr(scratch_[p].size() * sizeof(BlockVertex)), scratch_[p].data());
    if (b.quads > b.indexQuads) {
        // Every face is a quad, so one shared index pattern serves any mesh.
        b.indexQuads = b.quads + b.quads / 4 + 256;
        std::vector<uint32_t> indices;
        indices.reserve(b.indexQuads * 6);
        for (uint32_t q = 0; q < b.indexQuads; ++q)
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    b.serial = world.Serial();
    b.revision = world.Revision();
}

bool BlockPass::Patch(const BlockWorldMesh& world, Buffers& b) {
    const uint64_t patch = ++b.patches;
    bool fits = true;
    size_t next = 0;
    auto send = [&](const Slot& slot, int p, std::vector<BlockVertex>& quads, size_t count) {
        // Past the chunk's faces lie spare quads, zero already but for the
        // faces it had before: only those are overwritten.
        quads.resize(count * 4, BlockVertex{});
        gl_->BindArrayBuffer(b.vertices);
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(slot.first[p] * 4 * sizeof(BlockVertex)),
                        GLsizeiptr(count * 4 * sizeof(BlockVertex)), quads.data());
    };
    world.ForEachChunkMesh([&](const BlockWorldMesh::ChunkMesh& chunk) {
        if (!fits) return;
        // The chunks come in the slots' order, less those gone or without
        // faces; a new chunk, or another order, ends the walk: blended faces
        // must keep the order a fresh layout would give them.
        while (next < b.slots.size() && b.slots[next].key != chunk.key) ++next;
        if (next == b.slots.size()) {
            fits = false;
            return;
        }
        Slot& slot = b.slots[next++];
        slot.seen = patch;
        if (slot.stamp == chunk.stamp) return;
        Sort(chunk);
        for (int p = 0; p < shaders::kBlockPatterns; ++p)
            if (chunkFaces_[p].size() / 4 > slot.capacity[p]) {
                fits = false;
                return;
            }
        for (int p = 0; p < shaders::kBlockPatterns; ++p) {
            const size_t faces = chunkFaces_[p].size() / 4;
            if (faces == 0 && slot.faces[p] == 0) continue;
            send(slot, p, chunkFaces_[p], std::max<size_t>(faces, slot.faces[p]));
            b.faces[p] = b.faces[p] - slot.faces[p] + faces;
            slot.faces[p] = uint32_t(faces);
        }
        slot.stamp = chunk.stamp;
    });
    if (!fits) return false;
    // Chunks gone, or left without faces, leave only spare quads behind.
    for (Slot& slot : b.slots) {
        if (slot.seen == patch) continue;
        for (int p = 0; p < shaders::kBlockPatterns; ++p) {
            if (slot.faces[p] == 0) continue;
            chunkFaces_[p].clear();
            send(slot, p, chunkFaces_[p], slot.faces[p]);
            b.faces[p] -= slot.faces[p];
            slot.faces[p] = 0;
        }
        slot.stamp = 0;  // no mesh has it: should the chunk come back, it is sent
    }
    b.revision = world.Revision();
    return true;
}

int BlockPass::Draw(const FrameContext& context, BlockWorldMesh& world, DrawCounter& counter, Layer layer,
                    float opacity) {
    Buffers& b = buffers_[layer == Layer::Solid ? 0 : 1];
    const int rebuilt = world.RebuildDirty();
    if (world.Serial() != b.serial || (world.Revision() != b.revision && !Patch(world, b))) Upload(world, b);
    if (b.quads == 0) return rebuilt;

    GlState& gl = *context.gl;
    gl.BindVertexArray(b.vao);
    for (int p = 0; p < shaders::kBlockPatterns; ++p) {
        const Range& range = b.ranges[p];
        if (b.faces[p] == 0) continue;
        GlProgram& program = programs_[p];
        program.Use(gl);
        if (programOpacity_[p] != opacity) {
            program.Set("uOpacity", opacity);
            programOpacity_[p] = opacity;
        }
        if (programPalette_[p] != paletteRevision_) {
            program.SetArray("uBase", base_, kMaxBlockKinds);
            program.SetArray("uAccent", accent_, kMaxBlockKinds);
            programPalette_[p] = paletteRevision_;
        }
        glDrawElements(GL_TRIANGLES, GLsizei(range.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(range.firstQuad * 6 * sizeof(uint32_t)));
        counter.Add(b.faces[p] * 2);
    }
    return rebuilt;
}

}  // namespace isle::render
