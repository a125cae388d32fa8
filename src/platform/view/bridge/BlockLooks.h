#pragma once
// The block look names content writes (BlockRenderer::look) and the
// renderer's block kinds they stand for. Names are matched without regard to
// case; the renderer's palette gains the ground looks it lacks (planks, stone
// ground, water) through InstallBlockLooks.

#include <optional>
#include <string_view>

#include "platform/render/BlockPalette.h"

namespace isle::render {
class Renderer;
}

namespace isle::view {

// The kind for a look name, or nullopt for a name no look has.
std::optional<render::BlockKind> BlockKindForLook(std::string_view look);

// Gives `renderer` the looks that BlockKindForLook maps beyond the default palette.
void InstallBlockLooks(render::Renderer& renderer);

}  // namespace isle::view
