#include "platform/view/bridge/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "platform/render/MeshBuilder.h"
#include "platform/view/Material.h"

namespace isle::view {
namespace {

using render::MeshData;

// The character's painted colours as MeshBuilder makes them (its mouth is the
// skin at 75%). Recolouring finds vertices by these exact values.
constexpr glm::vec3 kSkin{0.98f, 0.80f, 0.64f};
constexpr glm::vec3 kHair{0.36f, 0.22f, 0.12f};
constexpr glm::vec3 kTrousers{0.22f, 0.27f, 0.45f};
constexpr glm::vec3 kShoes{0.16f, 0.12f, 0.10f};

// The palette slots of a character's recolourable paints, in the order of
// kRecolourProperties: a vertex painted `original * shade` takes slot k + 1.
struct Recolour {
    int slot;  // 1-based
    glm::vec3 original;
    float shade;  // the vertex is the original times this
};
constexpr Recolour kRecolours[] = {
    {1, kSkin, 1.0f}, {1, kSkin, 0.75f}, {2, kHair, 1.0f}, {3, kTrousers, 1.0f}, {4, kShoes, 1.0f},
};
// As views, so that a property of another length is told apart by its size
// alone, without reading its characters.
constexpr std::string_view kRecolourProperties[] = {"_Skin", "_Hair", "_Trousers", "_Shoes"};

MeshData MakeBow() {
    const glm::vec4 wood = render::Paint(0.50f, 0.31f, 0.15f);
    const glm::vec4 grip = render::Paint(0.30f, 0.18f, 0.09f);
    const glm::vec4 string = render::Paint(0.92f, 0.90f, 0.84f);
    MeshData bow;
    render::AddBox(bow, {-0.035f, -0.09f, -0.035f}, {0.035f, 0.09f, 0.035f}, grip);
    // Each limb: three segments stepping up (or down) and back towards the string.
    for (float side : {1.0f, -1.0f})
        for (int i = 0; i < 3; ++i) {
            const float y0 = 0.09f + 0.13f * float(i), y1 = y0 + 0.14f;
            const float z = -0.04f * float(i * i) * 0.5f - 0.02f * float(i);
            const glm::vec3 lo{-0.025f, side > 0 ? y0 : -y1, z - 0.03f};
            const glm::vec3 hi{0.025f, side > 0 ? y1 : -y0, z + 0.03f};
            render::AddBox(bow, lo, hi, wood);
        }
    render::AddBox(bow, {-0.008f, -0.50f, -0.175f}, {0.008f, 0.50f, -0.16f}, string);
    return bow;
}

// A flat triangle pointing along +x (base from y = -0.5 to 0.5 at x = 0, tip
// at x = 1), extruded from z = -0.5 to 0.5 and fully tinted: the head of a
// drawn arrow, scaled to size by its transform.
MeshData MakeWedge() {
    MeshData mesh;
    auto face = [&mesh](std::initializer_list<glm::vec3> corners, glm::vec3 normal) {
        std::vector<glm::vec3> c(corners);
        // Wind each face so that cross(b - a, c - a) points out of it.
        if (glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), normal) < 0) std::reverse(c.begin() + 1, c.end());
        const auto base = uint32_t(mesh.positions.size());
        for (const glm::vec3& p : c) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(normal);
            mesh.colours.push_back(render::Tinted(1, 1, 1));
        }
        for (uint32_t i = 1; i + 1 < c.size(); ++i)
            for (uint32_t k : {0u, i, i + 1}) mesh.indices.push_back(base + k);
    };
    const glm::vec3 tip{1, 0, 0}, left{0, 0.5f, 0}, right{0, -0.5f, 0}, dz{0, 0, 0.5f};
    face({right - dz, tip - dz, left - dz}, {0, 0, -1});
    face({right + dz, tip + dz, left + dz}, {0, 0, 1});
    face({right - dz, left - dz, left + dz, right + dz}, {-1, 0, 0});
    face({left - dz, tip - dz, tip + dz, left + dz}, glm::normalize(glm::vec3(0.5f, 1, 0)));
    face({tip - dz, right - dz, right + dz, tip + dz}, glm::normalize(glm::vec3(0.5f, -1, 0)));
    return mesh;
}

// Lines on the cell borders of a square field of kGridCells x kGridCells unit
// cells centred on the origin, flat at y = 0 and seen from above: a build
// grid or a floor plan, fully tinted.
constexpr int kGridCells = 96;
constexpr float kGridLineWidth = 0.06f;
constexpr int kGridPiece = 8;  // cells

MeshData MakeGrid() {
    MeshData mesh;
    const float half = 0.5f * float(kGridCells), w = 0.5f * kGridLineWidth;
    auto quad = [&mesh](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const auto base = uint32_t(mesh.positions.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back({0, 1, 0});
            mesh.colours.push_back(render::Tinted(1, 1, 1));
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
    };
    // Each line in pieces a few cells long, so that a fade by distance
    // (done per vertex) follows the line.
    for (int i = 0; i <= kGridCells; ++i) {
        const float at = float(i) - half;
        for (int k = 0; k < kGridCells; k += kGridPiece) {
            const float from = float(k) - half, to = float(k + kGridPiece) - half;
            // Wound for +y: a lies at low x and z, b at low x and high z (clockwise seen from above).
            quad({at - w, 0, from}, {at - w, 0, to}, {at + w, 0, to}, {at + w, 0, from});
            quad({from, 0, at - w}, {from, 0, at + w}, {to, 0, at + w}, {to, 0, at - w});
        }
    }
    return mesh;
}

// All parts of a figure at their rest placement, merged into one mesh.
MeshData Merge(const render::FigureBlueprint& figure) {
    MeshData out;
    for (const render::FigurePart& part : figure.parts) {
        const MeshData& m = figure.meshes[size_t(part.mesh)];
        const auto base = uint32_t(out.positions.size());
        for (size_t i = 0; i < m.positions.size(); ++i) {
            out.positions.push_back(m.positions[i] + part.pivot);
            out.normals.push_back(m.normals[i]);
            out.colours.push_back(m.colours.empty() ? glm::vec4(1.0f) : m.colours[i]);
        }
        for (uint32_t index : m.indices) out.indices.push_back(base + index);
    }
    return out;
}

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-3f))); }

// Marks the vertices painted in a recolourable colour with their slot.
// Tinted vertices (alpha > 0) take the item's tint instead and stay out.
void MarkPaletteSlots(MeshData& mesh) {
    mesh.paletteSlots.assign(mesh.positions.size(), {});
    for (size_t i = 0; i < mesh.colours.size(); ++i) {
        const glm::vec4 c = mesh.colours[i];
        if (c.a != 0.0f) continue;
        for (const Recolour& r : kRecolours)
            if (Near(glm::vec3(c), r.original * r.shade)) {
                mesh.paletteSlots[i] = {uint8_t(r.slot), r.shade};
                break;
            }
    }
}

}  // namespace

MeshLibrary::MeshLibrary() {
    auto add = [this](const std::string& name, MeshData mesh) {
        names_[name] = meshes_.size();
        meshes_.push_back(std::move(mesh));
    };
    add("cube", render::MakeBox(glm::vec3(1.0f), render::Tinted(1, 1, 1)));
    add("bow", MakeBow());
    add("wedge", MakeWedge());
    add("grid", MakeGrid());
    const render::FigureBlueprint figures[] = {render::MakeCharacter(), render::MakeBear(), render::MakeBee(),
                                               render::MakeBird(),      render::MakeTree(), render::MakeCrate(),
                                               render::MakeAnvil(),     render::MakeArrow()};
    for (const render::FigureBlueprint& f : figures) {
        const bool recolourable = f.name == "character";
        add(f.name, Merge(f));
        if (recolourable) MarkPaletteSlots(meshes_.back());
        const size_t first = meshes_.size();
        for (const MeshData& m : f.meshes) {
            meshes_.push_back(m);
            if (recolourable) MarkPaletteSlots(meshes_.back());
        }
        for (const render::FigurePart& part : f.parts) names_[f.name + "." + part.name] = first + size_t(part.mesh);
    }
}

const render::MeshData* MeshLibrary::Find(std::string_view name) const {
    auto it = names_.find(std::string(name));
    return it == names_.end() ? nullptr : &meshes_[it->second];
}

std::vector<std::string> MeshLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, index] : names_) out.push_back(name);
    return out;
}

std::array<glm::vec4, 4> MeshLibrary::Palette(const Material& material) {
    // One pass over the colours (every figure part asks, every frame); the
    // first of a name counts, as in Material::GetColor.
    std::array<glm::vec4, 4> palette{};
    for (const MaterialColor& c : material.colors)
        for (size_t k = 0; k < palette.size(); ++k)
            if (palette[k].a == 0.0f && std::string_view(c.name) == kRecolourProperties[k]) {
                palette[k] = glm::vec4(glm::vec3(c.value), 1.0f);
                break;
            }
    return palette;
}

}  // namespace isle::view
