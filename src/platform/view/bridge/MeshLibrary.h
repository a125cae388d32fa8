#pragma once
// The built-in meshes a MeshRenderer names, built on the CPU once:
//
//   "cube"                 a unit cube centred on the origin, fully tinted
//   "bow"                  a bow held upright, grip at the origin, facing +z
//   "wedge"                a unit triangular slab pointing along +x, base at x = 0, fully tinted
//   "grid"                 lines on the borders of 96 x 96 unit cells about the origin, flat, facing up
//   "<figure>"             a whole figure at rest, in one mesh (props: "tree", "crate", "anvil", "arrow", ...)
//   "<figure>.<part>"      one movable part about its joint ("character.head", "bear.leg.fl", "bird.wing.left")
//
// Figures are MeshBuilder's: character, bear, bee, bird, tree, crate, anvil,
// arrow. The character's parts can be recoloured by material colours "_Skin",
// "_Hair", "_Trousers" and "_Shoes": their vertices carry palette slots 1 to
// 4 (MeshData::paletteSlots) and each draw item brings its own palette
// (Palette), which is how the four playable figures get their own looks
// while sharing their geometry and their instanced draws.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/MeshData.h"

namespace isle {
struct Material;
}

namespace isle::view {

class MeshLibrary {
public:
    MeshLibrary();

    // The mesh called `name`, or null when there is none by that name.
    const render::MeshData* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

    // The draw item's palette for `material`: entry k set (a = 1) when the
    // material has the k-th recolour property, unset (the mesh's own paint)
    // otherwise.
    static std::array<glm::vec4, 4> Palette(const Material& material);

private:
    // Mirrored parts share one mesh: the key is the name, the value an index.
    std::unordered_map<std::string, size_t> names_;
    std::vector<render::MeshData> meshes_;
};

}  // namespace isle::view
