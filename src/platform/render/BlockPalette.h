#pragma once
// What each block kind looks like: two colours and a procedural pattern the
// block shader draws per face. Kinds 0..9 are the game's resource blocks;
// the kinds after them are ground looks used by the maps. Content may add
// kinds up to kMaxBlockKinds - 1 with Renderer::SetBlockLook.

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

namespace isle::render {

using BlockKind = uint8_t;

namespace block {
constexpr BlockKind Wood = 0, Stone = 1, Gold = 2, WoodWhite = 3, Cactus = 4, Sandstone = 5,
                    Sapphire = 6, Fruit = 7, WoodSavana = 8, Diam = 9;
constexpr BlockKind Grass = 10, Sand = 11, Snow = 12, Dirt = 13, Leaves = 14, Ice = 15;
}  // namespace block

constexpr int kMaxBlockKinds = 32;

// Pattern numbers are shared with the block fragment shader; keep in step.
enum class BlockPattern : uint8_t {
    Plain = 0,
    Planks = 1,    // boards with seams and grain
    Speckle = 2,   // stone-like noise
    Gem = 3,       // bevelled face with glints (gold, sapphire, diamond)
    Stripes = 4,   // vertical ribs (cactus)
    Layers = 5,    // horizontal strata (sandstone)
    Grass = 6,     // accent-coloured top and fringe over a base-coloured side
    Spots = 7,     // dots on a rind (fruit)
    Leaves = 8,    // dense dappled foliage
};

struct BlockLook {
    glm::vec3 base{0.8f};
    glm::vec3 accent{0.6f};
    BlockPattern pattern = BlockPattern::Plain;
};

// A table of looks indexed by kind; unknown kinds show as magenta, so a
// missing entry is visible rather than silently black.
class BlockPalette {
public:
    static BlockPalette Default();

    void Set(BlockKind kind, const BlockLook& look);
    const BlockLook& Get(BlockKind kind) const;

private:
    std::array<BlockLook, kMaxBlockKinds> looks_{};
};

}  // namespace isle::render
