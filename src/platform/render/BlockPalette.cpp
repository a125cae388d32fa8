/*
 * Holds one look per block kind and answers lookups by kind: the table starts as a full set of
 * defaults, and a kind past its end is dropped with a warning on write and read as entry 0.
 */
#include "platform/render/BlockPalette.h"

#include <string>

#include "platform/core/Log.h"

namespace isle::render {

BlockPalette BlockPalette::Default() {
    BlockPalette p;
    // Runs before the Set calls, so kinds 16 to 31, which nothing below names, keep this magenta
    // until content gives them a look.
    for (auto& look : p.looks_) look = {{1.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.5f}, BlockPattern::Plain};
    using P = BlockPattern;
    p.Set(block::Wood, {{0.72f, 0.50f, 0.28f}, {0.52f, 0.34f, 0.17f}, P::Planks});
    p.Set(block::Stone, {{0.56f, 0.58f, 0.60f}, {0.40f, 0.42f, 0.45f}, P::Speckle});
    p.Set(block::Gold, {{1.00f, 0.78f, 0.18f}, {1.00f, 0.95f, 0.60f}, P::Gem});
    p.Set(block::WoodWhite, {{0.90f, 0.84f, 0.70f}, {0.74f, 0.66f, 0.52f}, P::Planks});
    p.Set(block::Cactus, {{0.30f, 0.62f, 0.25f}, {0.18f, 0.44f, 0.16f}, P::Stripes});
    p.Set(block::Sandstone, {{0.90f, 0.78f, 0.52f}, {0.80f, 0.66f, 0.42f}, P::Layers});
    p.Set(block::Sapphire, {{0.18f, 0.42f, 0.95f}, {0.60f, 0.82f, 1.00f}, P::Gem});
    p.Set(block::Fruit, {{0.95f, 0.45f, 0.15f}, {1.00f, 0.80f, 0.35f}, P::Spots});
    p.Set(block::WoodSavana, {{0.78f, 0.42f, 0.26f}, {0.58f, 0.30f, 0.18f}, P::Planks});
    p.Set(block::Diam, {{0.55f, 0.92f, 0.95f}, {0.95f, 1.00f, 1.00f}, P::Gem});
    p.Set(block::Grass, {{0.58f, 0.40f, 0.25f}, {0.42f, 0.78f, 0.28f}, P::Grass});
    p.Set(block::Sand, {{0.96f, 0.88f, 0.62f}, {0.88f, 0.78f, 0.52f}, P::Speckle});
    // Same brown base and pattern as Grass; only the accent, drawn on the top and fringe, makes it
    // snow.
    p.Set(block::Snow, {{0.58f, 0.40f, 0.25f}, {0.96f, 0.98f, 1.00f}, P::Grass});
    p.Set(block::Dirt, {{0.58f, 0.40f, 0.25f}, {0.46f, 0.31f, 0.19f}, P::Speckle});
    p.Set(block::Leaves, {{0.32f, 0.66f, 0.22f}, {0.22f, 0.50f, 0.16f}, P::Leaves});
    p.Set(block::Ice, {{0.70f, 0.88f, 0.98f}, {0.90f, 0.97f, 1.00f}, P::Gem});
    return p;
}

void BlockPalette::Set(BlockKind kind, const BlockLook& look) {
    if (kind >= kMaxBlockKinds) {
        log::Warn("block palette: kind " + std::to_string(kind) + " is beyond the last kind (" +
                  std::to_string(kMaxBlockKinds - 1) + "); look ignored");
        return;
    }
    looks_[kind] = look;
}

// The fallback keeps the index inside the array: in the default table, kind 40 reads as Wood. The
// reference points into the palette, so a later Set of that kind shows through it.
const BlockLook& BlockPalette::Get(BlockKind kind) const { return looks_[kind < kMaxBlockKinds ? kind : 0]; }

}  // namespace isle::render
