#include "platform/render/BlockPass.h"

#include "platform/render/Shaders.h"

namespace isle::render {

BlockPass::~BlockPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (indices_) glDeleteBuffers(1, &indices_);
}

bool BlockPass::Init() {
    const shaders::Source source = shaders::Blocks();
    if (!program_.Build("blocks", source.vertex, source.fragment)) return false;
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
    scratch_.clear();
    world.ForEachChunkMesh([&](const BlockWorldMesh::ChunkMesh& chunk) {
        scratch_.insert(scratch_.end(), chunk.vertices.begin(), chunk.vertices.end());
    });
    quads_ = scratch_.size() / 4;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(BlockVertex)), scratch_.data(), GL_DYNAMIC_DRAW);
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

    program_.Use();
    program_.Set("uViewProj", context.viewProj);
    program_.Set("uTime", context.frame->time);
    SetLightingUniforms(program_, context);
    float base[kMaxBlockKinds * 4];
    float accent[kMaxBlockKinds * 3];
    for (int k = 0; k < kMaxBlockKinds; ++k) {
        const BlockLook& look = palette_.Get(BlockKind(k));
        base[k * 4 + 0] = look.base.r, base[k * 4 + 1] = look.base.g, base[k * 4 + 2] = look.base.b;
        base[k * 4 + 3] = float(look.pattern);
        accent[k * 3 + 0] = look.accent.r, accent[k * 3 + 1] = look.accent.g, accent[k * 3 + 2] = look.accent.b;
    }
    glUniform4fv(program_.Location("uBase"), kMaxBlockKinds, base);
    glUniform3fv(program_.Location("uAccent"), kMaxBlockKinds, accent);

    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, GLsizei(quads_ * 6), GL_UNSIGNED_INT, nullptr);
    counter.Add(quads_ * 2);
    glBindVertexArray(0);
    return rebuilt;
}

}  // namespace isle::render
