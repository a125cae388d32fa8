#pragma once
// Builds blocky meshes out of axis-aligned boxes, and the game's figures as
// sets of separately movable parts. Pure CPU code: no GL, usable headless.
//
// Colours: rgb base colour, a = tint mask (see MeshData). Paint() gives an
// untinted colour, Tinted() one that takes the draw item's tint.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/MeshData.h"

namespace isle::render {

constexpr glm::vec4 Paint(float r, float g, float b) { return {r, g, b, 0.0f}; }
constexpr glm::vec4 Tinted(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Face order used wherever six per-face values are given: +x, -x, +y, -y, +z, -z.
using FaceColours = std::array<glm::vec4, 6>;

// Appends a box spanning [lo, hi] with one colour (24 vertices, 12 triangles).
void AddBox(MeshData& mesh, glm::vec3 lo, glm::vec3 hi, glm::vec4 colour);
// Appends a box with a colour per face, in the order above.
void AddBox(MeshData& mesh, glm::vec3 lo, glm::vec3 hi, const FaceColours& colours);
// A box of size `size` centred on the origin.
MeshData MakeBox(glm::vec3 size, glm::vec4 colour = Paint(1, 1, 1));

// One movable piece of a figure. The part's mesh is modelled relative to its
// joint, so the engine places it with figureModel * translate(pivot) * pose.
struct FigurePart {
    std::string name;  // "head", "arm.left", ...
    int mesh = 0;      // index into FigureBlueprint::meshes (mirrored limbs share one)
    glm::vec3 pivot{0.0f};
};

// A figure: its origin sits on the ground between the feet, facing +z.
struct FigureBlueprint {
    std::string name;
    std::vector<MeshData> meshes;
    std::vector<FigurePart> parts;

    // Index of the part called `name`, or -1.
    int FindPart(std::string_view partName) const;
};

// The game's figures. The character's shirt and sleeves take the tint
// (team colour); everything else keeps its painted colours.
FigureBlueprint MakeCharacter();  // head, body, arm.left/right, leg.left/right
FigureBlueprint MakeBear();       // body, head, leg.fl/fr/bl/br
FigureBlueprint MakeBee();        // body, wing.left/right
FigureBlueprint MakeBird();       // body, head, wing.left/right, tail
FigureBlueprint MakeTree();       // trunk, canopy (the canopy takes the tint)
FigureBlueprint MakeCrate();      // crate
FigureBlueprint MakeAnvil();      // anvil
FigureBlueprint MakeArrow();      // arrow, centred on the origin, pointing along +z

}  // namespace isle::render
