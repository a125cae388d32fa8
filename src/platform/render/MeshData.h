#pragma once
// CPU-side triangle mesh: what Renderer::UploadMesh consumes and MeshBuilder
// produces. Positions in metres in the mesh's own frame (x right, y up,
// z forward). Triangles are wound so that cross(b - a, c - a) points along
// the outward normal; the renderer culls accordingly.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace isle::render {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   // one per position
    // One per position, or empty (white, taking the tint). rgb is the base colour; a is
    // how much the draw item's tint applies there (1: fully, as on a shirt;
    // 0: not at all, as on skin). Opacity comes from the tint's alpha.
    std::vector<glm::vec4> colours;
    // One per position, or empty. Vertices with a slot (1 to 4) take their
    // colour from the draw item's palette entry slot - 1, times `shade`,
    // when that entry is set; otherwise they keep `colours`. One mesh then
    // serves every look of a figure (skin, hair, trousers...), so figures of
    // different looks still share one instanced draw.
    struct PaletteSlot {
        uint8_t slot = 0;   // 0: none
        float shade = 1.0f; // 0..1
    };
    std::vector<PaletteSlot> paletteSlots;
    std::vector<uint32_t> indices;    // triangles; at least one

    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace isle::render
