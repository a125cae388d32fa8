/*
 * Draws a frame's mesh items with few calls and few uploads. All live meshes share one vertex and
 * one index buffer, and the data of each item sits in one float texture that the shader reads by
 * instance number. Init and FinishPrograms come first; then each frame runs Prepare before
 * DrawOpaque and DrawTransparent, which rely on its lists and its instance order. Those lists
 * point into the frame's items, so the frame must stay unchanged until both draws are done.
 * Blending and depth state are left to the caller.
 */
#include "platform/render/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <string>

#ifdef __EMSCRIPTEN__
#include <webgl/webgl1_ext.h>
#endif
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Shaders.h"

namespace isle::render {
namespace {

// Rounds to the nearest byte: 0.5 gives 128. The clamp comes first, as converting a float outside
// the byte's range is undefined.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// Without Init there is nothing to delete. Otherwise the GlState given to Init must still be alive
// here, as the deletes go through it.
MeshPass::~MeshPass() {
    if (!gl_) return;
    gl_->DeleteVertexArray(vao_);
    gl_->DeleteBuffer(vertexBuffer_);
    gl_->DeleteBuffer(indexBuffer_);
    gl_->DeleteTexture(instanceTexture_);
}

bool MeshPass::Init(GlState& gl, bool multiDraw) {
    gl_ = &gl;
    multiDraw_ = multiDraw;
    const shaders::Source source = shaders::Meshes(multiDraw);
    opaqueProgram_.Start("meshes", source.vertex, source.fragment);
    transparentProgram_.Start("see-through meshes", source.vertex, source.fragment);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array records the attribute layout and the index buffer, so it has to be bound
    // before either is set. Each attribute pointer also takes the buffer bound to GL_ARRAY_BUFFER
    // at that moment.
    gl.BindVertexArray(vao_);
    gl.BindArrayBuffer(vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(13);
    // The bytes arrive normalised, the slot as well as the shade: slot 3 reaches the shader as
    // 3/255.
    glVertexAttribPointer(13, 2, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, palette)));
    // This binding belongs to the vertex array, so binding vao_ later brings the index buffer back
    // with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);

    // If the query sets nothing, the limit falls to one row instead of zero.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxInstanceRows_ = std::max(int(maxSize), 1);
    glGenTextures(1, &instanceTexture_);
    gl.BindTextureForUpload(instanceTexture_);
    // Float texels are read exactly with texelFetch, never filtered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // GL ES 3 treats a 32-bit float texture as incomplete under linear filtering, and the default
    // minifying filter would also need mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Finish is called on the second program before the && looks at the first result, so both are
// finished even when one fails.
bool MeshPass::FinishPrograms() {
    const bool opaque = opaqueProgram_.Finish();
    return transparentProgram_.Finish() && opaque;
}

// Checks the mesh and keeps a packed copy on the CPU; GL is not touched until SyncGeometry. A
// rejected mesh gives an empty id, which Find later refuses.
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
    GpuMesh gpu;
    gpu.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = gpu.vertices[i];
        std::memcpy(v.position, glm::value_ptr(mesh.positions[i]), sizeof v.position);
        std::memcpy(v.normal, glm::value_ptr(mesh.normals[i]), sizeof v.normal);
        const glm::vec4 c = mesh.colours.empty() ? glm::vec4(1.0f) : mesh.colours[i];
        for (int k = 0; k < 4; ++k) v.colour[k] = ToByte(c[k]);
        v.palette[0] = v.palette[1] = 0;
        v.pad[0] = v.pad[1] = 0;
        if (!mesh.paletteSlots.empty()) {
            // Slots above 4 are lowered to 4, the last palette entry.
            v.palette[0] = uint8_t(std::min<int>(mesh.paletteSlots[i].slot, 4));
            v.palette[1] = ToByte(mesh.paletteSlots[i].shade);
        }
    }
    gpu.indices = mesh.indices;
    gpu.live = true;
    // Laid out at the next draw, so that the meshes of one frame go up at once.
    geometryDirty_ = true;
    // Released slots are not reused, so a stale MeshId can never draw another mesh.
    meshes_.push_back(std::move(gpu));
    // The id is the slot's index plus one, so the first mesh gets 1 and 0 stays free to mean none.
    return {uint32_t(meshes_.size())};
}

// Unknown ids and repeated releases do nothing. The slot is emptied, not erased, since erasing
// would shift the index behind every later id.
void MeshPass::Release(MeshId id) {
    if (!id || id.value > meshes_.size()) return;
    GpuMesh& m = meshes_[id.value - 1];
    if (!m.live) return;
    m = {};
    geometryDirty_ = true;
}

// Warns once for the life of the pass, so a bad id repeated each frame does not flood the log. The
// pointer is good only until the next Upload, which may move the meshes.
MeshPass::GpuMesh* MeshPass::Find(MeshId id) {
    if (id && id.value <= meshes_.size() && meshes_[id.value - 1].live) return &meshes_[id.value - 1];
    if (!reportedBadMesh_) {
        log::Warn("render: draw item names mesh " + std::to_string(id.value) +
                  ", which was never uploaded or was released; such items are skipped");
        reportedBadMesh_ = true;
    }
    return nullptr;
}

// Rebuilds both buffers from the live meshes after any upload or release. Indices are shifted to
// the shared buffer: after a box of 24 vertices and 36 indices, the next mesh has base 24 and
// firstIndex 36, and its index 5 becomes 29.
void MeshPass::SyncGeometry() {
    if (!geometryDirty_) return;
    geometryDirty_ = false;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (GpuMesh& m : meshes_) {
        if (!m.live) continue;
        const auto base = uint32_t(vertices.size());
        m.firstIndex = indices.size();
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
        for (uint32_t i : m.indices) indices.push_back(base + i);
    }
    // Needed for the index upload as well: GL_ELEMENT_ARRAY_BUFFER means the buffer of whichever
    // vertex array is bound.
    gl_->BindVertexArray(vao_);
    gl_->BindArrayBuffer(vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

void MeshPass::Prepare(const FrameContext& context) {
    opaque_.clear();
    transparent_.clear();
    std::vector<std::pair<float, const DrawItem*>>& sorted = sorted_;
    sorted.clear();
    for (const DrawItem& item : context.frame->items) {
        if (!item.transparent) {
            opaque_.push_back(&item);
        } else {
            const glm::vec3 position(item.model[3]);
            // Depth is measured along the view direction from the item's origin, taken from the
            // model matrix's translation column.
            sorted.push_back({glm::dot(position - context.cameraPos, context.cameraForward), &item});
        }
    }
    // Equal meshes become neighbours, which lets DrawRuns draw each group in one instanced call.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->mesh.value < b->mesh.value; });
    // Farthest first, as blending needs what lies behind to be drawn already. Being stable, the
    // sort keeps items of equal depth in frame order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : sorted) transparent_.push_back(entry.second);

    const size_t maxInstances = size_t(maxInstanceRows_) * kInstancesPerRow;
    if (opaque_.size() + transparent_.size() > maxInstances) {
        if (!reportedTooMany_)
            log::Warn("render: too many mesh items in one frame; the rest are skipped");
        reportedTooMany_ = true;
        // Opaque items have priority. With room for 1000, 900 opaque and 200 transparent items
        // leave 100 transparent ones, cut from the near end of the sorted list.
        if (opaque_.size() > maxInstances) opaque_.resize(maxInstances);
        transparent_.resize(maxInstances - opaque_.size());
    }
    const size_t n = opaque_.size() + transparent_.size();
    if (n == 0) return;
    // Rounded up to whole rows, the unit of comparing and uploading: if a row held 4, 6 items
    // would take 8 places.
    instances_.resize((n + kInstancesPerRow - 1) / kInstancesPerRow * kInstancesPerRow);
    for (size_t i = 0; i < n; ++i) {
        // Opaque items come first and transparent ones follow; DrawTransparent counts on this when
        // it passes opaque_.size() as its first instance.
        const DrawItem& item = *(i < opaque_.size() ? opaque_[i] : transparent_[i - opaque_.size()]);
        Instance& inst = instances_[i];
        std::memcpy(inst.model, glm::value_ptr(item.model), sizeof inst.model);
        std::memcpy(inst.tint, glm::value_ptr(item.tint), sizeof inst.tint);
        std::memcpy(inst.flash, glm::value_ptr(item.flash), sizeof inst.flash);
        for (int k = 0; k < 4; ++k) std::memcpy(inst.palette + 4 * k, glm::value_ptr(item.palette[k]), 4 * sizeof(float));
    }
    // Blanks the end of the last row, which may hold an older frame's data after the swap and
    // would make an unchanged row look changed.
    std::fill(instances_.begin() + ptrdiff_t(n), instances_.end(), Instance{});
    SyncGeometry();
    UploadInstances();
}

void MeshPass::UploadInstances() {
    const int rows = int(instances_.size() / kInstancesPerRow);
    const size_t rowBytes = kInstancesPerRow * sizeof(Instance);
    auto sameRow = [&](int row) {
        return std::memcmp(instances_.data() + size_t(row) * kInstancesPerRow,
                           uploaded_.data() + size_t(row) * kInstancesPerRow, rowBytes) == 0;
    };
    // Only the rows from the first that changed to the last go up: scenery
    // standing still uploads nothing, and a few moving figures little.
    int firstRow = 0, endRow = rows;
    // If the texture must grow, its new storage is empty and every row goes up. Otherwise only
    // rows present in uploaded_ can be compared. With 10 rows where 3 and 6 differ, firstRow
    // becomes 3 and endRow 7.
    if (rows <= instanceRows_) {
        const int kept = std::min(rows, int(uploaded_.size() / kInstancesPerRow));
        while (firstRow < kept && sameRow(firstRow)) ++firstRow;
        // Nothing differs, so uploaded_ still describes the texture and no swap is needed.
        if (firstRow == rows) return;
        if (rows <= kept)
            while (endRow > firstRow + 1 && sameRow(endRow - 1)) --endRow;
    }
    gl_->BindTextureForUpload(kInstanceUnit, instanceTexture_);
    if (rows > instanceRows_) {
        // At least doubling keeps a slowly growing scene from reallocating each frame. Prepare has
        // cut the items to fit maxInstanceRows_, so the cap still leaves room for all rows.
        instanceRows_ = std::min(std::max(rows, 2 * instanceRows_), maxInstanceRows_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstancesPerRow * kTexelsPerInstance, instanceRows_, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, kInstancesPerRow * kTexelsPerInstance, endRow - firstRow, GL_RGBA,
                    GL_FLOAT, instances_.data() + size_t(firstRow) * kInstancesPerRow);
    // The next frame writes every instance afresh, so the two swap.
    std::swap(uploaded_, instances_);
}

// Draws neighbouring items of the same mesh as one instanced run. `first` is the place of items[0]
// in the instance texture. Transparent items are ordered by depth, so one mesh may appear there in
// several runs.
void MeshPass::DrawRuns(GlProgram& program, const std::vector<const DrawItem*>& items, size_t first,
                        DrawCounter& counter, glm::vec2 fade) {
    if (items.empty()) return;
    GlState& gl = *gl_;
    program.Use(gl);
    program.Set("uFade", fade);
    program.Set("uInstances", kInstanceUnit);
    gl.BindTexture(kInstanceUnit, instanceTexture_);
    gl.BindVertexArray(vao_);
    runCounts_.clear();
    runInstances_.clear();
    runOffsets_.clear();
    runFirsts_.clear();
    for (size_t start = 0; start < items.size();) {
        size_t end = start + 1;
        while (end < items.size() && items[end]->mesh == items[start]->mesh) ++end;
        // A run with a bad mesh is left out, but its instances keep their places, so the runs
        // after it still find their own data.
        if (const GpuMesh* mesh = Find(items[start]->mesh)) {
            const auto indexCount = GLsizei(mesh->indices.size());
            runCounts_.push_back(indexCount);
            runInstances_.push_back(GLsizei(end - start));
            // GL wants a byte offset into the index buffer: firstIndex 36 becomes 144.
            runOffsets_.push_back(reinterpret_cast<const void*>(mesh->firstIndex * sizeof(uint32_t)));
            runFirsts_.push_back(int(first + start));
            counter.Add(uint64_t(indexCount / 3) * uint64_t(end - start));
        }
        start = end;
    }
#ifdef __EMSCRIPTEN__
    if (multiDraw_) {
        // uFirsts takes a limited number of runs, so longer lists are split, and all four arrays
        // advance together by c.
        for (size_t c = 0; c < runCounts_.size(); c += shaders::kMeshRunsPerCall) {
            const auto n = GLsizei(std::min(runCounts_.size() - c, size_t(shaders::kMeshRunsPerCall)));
            program.SetArray("uFirsts", runFirsts_.data() + c, n);
            glMultiDrawElementsInstancedWEBGL(GL_TRIANGLES, runCounts_.data() + c, GL_UNSIGNED_INT,
                                              runOffsets_.data() + c, runInstances_.data() + c, n);
        }
        return;
    }
#endif
    for (size_t r = 0; r < runCounts_.size(); ++r) {
        // The instance number restarts at 0 in each draw call, so the shader needs the run's start
        // to find its instances.
        program.Set("uFirst", runFirsts_[r]);
        glDrawElementsInstanced(GL_TRIANGLES, runCounts_[r], GL_UNSIGNED_INT, runOffsets_[r], runInstances_[r]);
    }
}

void MeshPass::DrawOpaque(const FrameContext&, DrawCounter& counter) {
    DrawRuns(opaqueProgram_, opaque_, 0, counter, glm::vec2(1e30f, 2e30f));  // opaque: no fading
}

void MeshPass::DrawTransparent(const FrameContext& context, DrawCounter& counter) {
    const RenderFrame& frame = *context.frame;
    // The fade's end is kept at least 0.01 past its start, so that the range has a width: 5 and 5
    // become 5 and 5.01.
    DrawRuns(transparentProgram_, transparent_, opaque_.size(), counter,
             {frame.seeThroughFadeStart, std::max(frame.seeThroughFadeEnd, frame.seeThroughFadeStart + 0.01f)});
}

}  // namespace isle::render
