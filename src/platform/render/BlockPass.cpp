#include "platform/render/BlockPass.h"

#include <string>

#include "platform/render/Shaders.h"

namespace isle::render {

BlockPass::~BlockPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (indices_) glDeleteBuffers(1, &indices_);
}

bool BlockPass::Init() {
    for (int p = 0; p < shaders::kBlockPatterns; ++p) {
        const shaders::Source source = shaders::Blocks(p);
        if (!programs_[p].Build("blocks " + std::to_string(p), source.vertex, source.fragment)) return false;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BlockVertex), reinterpret_cast<void*>(offsetof(BlockVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(BlockVertex),
                          reinterpret_cast<void*>(offsetof(BlockVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBindVertexArray(0);
    return true;
}

void BlockPass::Upload(const BlockWorldMesh& world) {
    for (std::vector<BlockVertex>& group : scratch_) group.clear();
    world.ForEachChunkMesh([&](const BlockWorldMesh::ChunkMesh& chunk) {
        // All four corners of a face share its kind, so faces move whole.
        for (size_t q = 0; q + 4 <= chunk.vertices.size(); q += 4) {
            const int pattern = int(palette_.Get(BlockKind(chunk.vertices[q].kind)).pattern);
            std::vector<BlockVertex>& group = scratch_[pattern < shaders::kBlockPatterns ? pattern : 0];
            group.insert(group.end(), chunk.vertices.begin() + ptrdiff_t(q), chunk.vertices.begin() + ptrdiff_t(q + 4));
        }
    });
    quads_ = 0;
    for (int p = 0; p < shaders::kBlockPatterns; ++p) {
        ranges_[p] = {quads_, scratch_[p].size() / 4};
        quads_ += ranges_[p].quads;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_ * 4 * sizeof(BlockVertex)), nullptr, GL_DYNAMIC_DRAW);
    for (int p = 0; p < shaders::kBlockPatterns; ++p)
        if (ranges_[p].quads)
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(ranges_[p].firstQuad * 4 * sizeof(BlockVertex)),
                            GLsizeiptr(scratch_[p].size() * sizeof(BlockVertex)), scratch_[p].data());
    if (quads_ > indexQuads_) {
        // Every face is a quad, so one shared index pattern serves any mesh.
        indexQuads_ = quads_ + quads_ / 4 + 256;
        std::vector<uint32_t> indices;
        indices.reserve(indexQuads_ * 6);
        for (uint32_t q = 0; q < indexQuads_; ++q)
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    serial_ = world.Serial();
    revision_ = world.Revision();
}

int BlockPass::Draw(const FrameContext& context, BlockWorldMesh& world, DrawCounter& counter) {
    const int rebuilt = world.RebuildDirty();
    if (world.Serial() != serial_ || world.Revision() != revision_) Upload(world);
    if (quads_ == 0) return rebuilt;

    float base[kMaxBlockKinds * 4];
    float accent[kMaxBlockKinds * 3];
    for (int k = 0; k < kMaxBlockKinds; ++k) {
        const BlockLook& look = palette_.Get(BlockKind(k));
        base[k * 4 + 0] = look.base.r, base[k * 4 + 1] = look.base.g, base[k * 4 + 2] = look.base.b;
        base[k * 4 + 3] = float(look.pattern);
        accent[k * 3 + 0] = look.accent.r, accent[k * 3 + 1] = look.accent.g, accent[k * 3 + 2] = look.accent.b;
    }

    glBindVertexArray(vao_);
    for (int p = 0; p < shaders::kBlockPatterns; ++p) {
        const Range& range = ranges_[p];
        if (range.quads == 0) continue;
        GlProgram& program = programs_[p];
        program.Use();
        program.Set("uViewProj", context.viewProj);
        program.Set("uTime", context.frame->time);
        SetLightingUniforms(program, context);
        glUniform4fv(program.Location("uBase"), kMaxBlockKinds, base);
        glUniform3fv(program.Location("uAccent"), kMaxBlockKinds, accent);
        glDrawElements(GL_TRIANGLES, GLsizei(range.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(range.firstQuad * 6 * sizeof(uint32_t)));
        counter.Add(range.quads * 2);
    }
    glBindVertexArray(0);
    return rebuilt;
}

}  // namespace isle::render
