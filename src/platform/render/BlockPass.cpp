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
    for (Buffers& b : buffers_) b.revision = ~uint64_t(0);  // faces regroup by their kinds' new patterns
    for (int k = 0; k < kMaxBlockKinds; ++k) {
        const BlockLook& look = palette_.Get(BlockKind(k));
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

void BlockPass::Upload(const BlockWorldMesh& world, Buffers& b) {
    for (std::vector<BlockVertex>& group : scratch_) group.clear();
    world.ForEachChunkMesh([&](const BlockWorldMesh::ChunkMesh& chunk) {
        // All four corners of a face share its kind, so faces move whole.
        for (size_t q = 0; q + 4 <= chunk.vertices.size(); q += 4) {
            const int pattern = int(palette_.Get(BlockKind(chunk.vertices[q].kind)).pattern);
            std::vector<BlockVertex>& group = scratch_[pattern < shaders::kBlockPatterns ? pattern : 0];
            group.insert(group.end(), chunk.vertices.begin() + ptrdiff_t(q), chunk.vertices.begin() + ptrdiff_t(q + 4));
        }
    });
    b.quads = 0;
    for (int p = 0; p < shaders::kBlockPatterns; ++p) {
        b.ranges[p] = {b.quads, scratch_[p].size() / 4};
        b.quads += b.ranges[p].quads;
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

int BlockPass::Draw(const FrameContext& context, BlockWorldMesh& world, DrawCounter& counter, Layer layer,
                    float opacity) {
    Buffers& b = buffers_[layer == Layer::Solid ? 0 : 1];
    const int rebuilt = world.RebuildDirty();
    if (world.Serial() != b.serial || world.Revision() != b.revision) Upload(world, b);
    if (b.quads == 0) return rebuilt;

    GlState& gl = *context.gl;
    gl.BindVertexArray(b.vao);
    for (int p = 0; p < shaders::kBlockPatterns; ++p) {
        const Range& range = b.ranges[p];
        if (range.quads == 0) continue;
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
        counter.Add(range.quads * 2);
    }
    return rebuilt;
}

}  // namespace isle::render
