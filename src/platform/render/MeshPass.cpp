#include "platform/render/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Shaders.h"

namespace isle::render {
namespace {

struct MeshVertex {
    float position[3];
    float normal[3];
    uint8_t colour[4];
    uint8_t palette[2];  // slot (0: none), shade
    uint8_t pad[2];
};

uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

MeshPass::~MeshPass() {
    for (const GpuMesh& m : meshes_)
        if (m.vao) {
            gl_->DeleteVertexArray(m.vao);
            gl_->DeleteBuffer(m.vertices);
            gl_->DeleteBuffer(m.indices);
            gl_->DeleteBuffer(m.instances);
        }
}

bool MeshPass::Init(GlState& gl) {
    gl_ = &gl;
    const shaders::Source source = shaders::Meshes();
    program_.Start("meshes", source.vertex, source.fragment);
    return true;
}

bool MeshPass::FinishPrograms() { return program_.Finish(); }

MeshId MeshPass::Upload(const MeshData& mesh) {
    const size_t n = mesh.positions.size();
    const bool sizesMatch = mesh.normals.size() == n && (mesh.colours.empty() || mesh.colours.size() == n) &&
                            (mesh.paletteSlots.empty() || mesh.paletteSlots.size() == n);
    const bool indicesValid =
        !mesh.indices.empty() && mesh.indices.size() % 3 == 0 &&
        std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](uint32_t i) { return i < n; });
    if (n == 0 || !sizesMatch || !indicesValid) {
        log::Warn("render: mesh rejected (" + std::to_string(n) + " positions, " +
                  std::to_string(mesh.normals.size()) + " normals, " + std::to_string(mesh.colours.size()) +
                  " colours, " + std::to_string(mesh.indices.size()) +
                  " indices): every attribute needs one entry per position and indices must name them in triangles");
        return {};
    }
    std::vector<MeshVertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        MeshVertex& v = vertices[i];
        std::memcpy(v.position, glm::value_ptr(mesh.positions[i]), sizeof v.position);
        std::memcpy(v.normal, glm::value_ptr(mesh.normals[i]), sizeof v.normal);
        const glm::vec4 c = mesh.colours.empty() ? glm::vec4(1.0f) : mesh.colours[i];
        for (int k = 0; k < 4; ++k) v.colour[k] = ToByte(c[k]);
        if (!mesh.paletteSlots.empty()) {
            v.palette[0] = uint8_t(std::min<int>(mesh.paletteSlots[i].slot, 4));
            v.palette[1] = ToByte(mesh.paletteSlots[i].shade);
        }
    }

    GpuMesh gpu;
    gpu.indexCount = GLsizei(mesh.indices.size());
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    gl_->BindVertexArray(gpu.vao);
    gl_->BindArrayBuffer(gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
    glEnableVertexAttribArray(13);
    glVertexAttribPointer(13, 2, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, palette)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.instances);
    gl_->BindArrayBuffer(gpu.instances);
    for (GLuint loc = 3; loc <= 12; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    const auto stride = GLsizei(sizeof(Instance));
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Instance, model) + col * 16));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, tint)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, flash)));
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(9 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Instance, palette) + k * 16));

    // Released slots are not reused, so a stale MeshId can never draw another mesh.
    meshes_.push_back(gpu);
    return {uint32_t(meshes_.size())};
}

void MeshPass::Release(MeshId id) {
    if (!id || id.value > meshes_.size()) return;
    GpuMesh& m = meshes_[id.value - 1];
    if (!m.vao) return;
    gl_->DeleteVertexArray(m.vao);
    gl_->DeleteBuffer(m.vertices);
    gl_->DeleteBuffer(m.indices);
    gl_->DeleteBuffer(m.instances);
    m = {};
}

MeshPass::GpuMesh* MeshPass::Find(MeshId id) {
    if (id && id.value <= meshes_.size() && meshes_[id.value - 1].vao) return &meshes_[id.value - 1];
    if (!reportedBadMesh_) {
        log::Warn("render: draw item names mesh " + std::to_string(id.value) +
                  ", which was never uploaded or was released; such items are skipped");
        reportedBadMesh_ = true;
    }
    return nullptr;
}

void MeshPass::DrawRuns(const std::vector<const DrawItem*>& items, DrawCounter& counter, glm::vec2 fade) {
    if (items.empty()) return;
    scratch_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Instance& inst = scratch_[i];
        std::memcpy(inst.model, glm::value_ptr(items[i]->model), sizeof inst.model);
        std::memcpy(inst.tint, glm::value_ptr(items[i]->tint), sizeof inst.tint);
        std::memcpy(inst.flash, glm::value_ptr(items[i]->flash), sizeof inst.flash);
        for (int k = 0; k < 4; ++k) std::memcpy(inst.palette + 4 * k, glm::value_ptr(items[i]->palette[k]), 4 * sizeof(float));
    }
    program_.Use(*gl_);
    program_.Set("uFade", fade);
    for (size_t start = 0; start < items.size();) {
        size_t end = start + 1;
        while (end < items.size() && items[end]->mesh == items[start]->mesh) ++end;
        GpuMesh* mesh = Find(items[start]->mesh);
        if (mesh) {
            gl_->BindVertexArray(mesh->vao);
            const auto instances = GLsizei(end - start);
            const Instance* run = &scratch_[start];
            const size_t bytes = size_t(instances) * sizeof(Instance);
            if (mesh->uploaded.size() != size_t(instances) || std::memcmp(mesh->uploaded.data(), run, bytes) != 0) {
                // New storage each time (a mesh may run more than once a
                // frame, opaque and see-through), so no draw in flight is
                // waited on.
                gl_->BindArrayBuffer(mesh->instances);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), run, GL_STREAM_DRAW);
                mesh->uploaded.assign(run, run + instances);
            }
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, instances);
            counter.Add(uint64_t(mesh->indexCount / 3) * uint64_t(instances));
        }
        start = end;
    }
}

void MeshPass::DrawOpaque(const FrameContext& context, DrawCounter& counter) {
    std::vector<const DrawItem*> items;
    for (const DrawItem& item : context.frame->items)
        if (!item.transparent) items.push_back(&item);
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->mesh.value < b->mesh.value; });
    DrawRuns(items, counter, glm::vec2(1e30f, 2e30f));  // opaque: no fading
}

void MeshPass::DrawTransparent(const FrameContext& context, DrawCounter& counter) {
    std::vector<std::pair<float, const DrawItem*>> sorted;
    for (const DrawItem& item : context.frame->items)
        if (item.transparent) {
            const glm::vec3 position(item.model[3]);
            sorted.push_back({glm::dot(position - context.cameraPos, context.cameraForward), &item});
        }
    if (sorted.empty()) return;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const DrawItem*> items;
    items.reserve(sorted.size());
    for (const auto& entry : sorted) items.push_back(entry.second);
    const RenderFrame& frame = *context.frame;
    DrawRuns(items, counter, {frame.seeThroughFadeStart, std::max(frame.seeThroughFadeEnd, frame.seeThroughFadeStart + 0.01f)});
}

}  // namespace isle::render
