#include "platform/view/bridge/BlockLooks.h"

#include <cctype>
#include <string>

#include "platform/render/Renderer.h"

namespace isle::view {
namespace {

// Kinds past the default palette's last one (Ice).
constexpr render::BlockKind kPlanks = 16, kStoneGround = 17, kWater = 18;

struct NamedLook {
    const char* name;
    render::BlockKind kind;
};

constexpr NamedLook kLooks[] = {
    {"wood", render::block::Wood},
    {"stone", render::block::Stone},
    {"gold", render::block::Gold},
    {"woodwhite", render::block::WoodWhite},
    {"cactus", render::block::Cactus},
    {"sandstone", render::block::Sandstone},
    {"sapphire", render::block::Sapphire},
    {"fruit", render::block::Fruit},
    {"woodsavana", render::block::WoodSavana},
    {"diam", render::block::Diam},
    {"diamond", render::block::Diam},
    {"grass", render::block::Grass},
    {"sand", render::block::Sand},
    {"snow", render::block::Snow},
    {"dirt", render::block::Dirt},
    {"leaves", render::block::Leaves},
    {"ice", render::block::Ice},
    {"planks", kPlanks},
    {"stoneground", kStoneGround},
    {"water", kWater},
};

}  // namespace

std::optional<render::BlockKind> BlockKindForLook(std::string_view look) {
    std::string lower(look);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedLook& l : kLooks)
        if (lower == l.name) return l.kind;
    return std::nullopt;
}

void InstallBlockLooks(render::Renderer& renderer) {
    using P = render::BlockPattern;
    // Bridge decking: paler and redder than the wood block, so a built
    // bridge reads apart from the logs it was made of.
    renderer.SetBlockLook(kPlanks, {{0.80f, 0.60f, 0.38f}, {0.62f, 0.44f, 0.26f}, P::Planks});
    // Bare rock underfoot: darker than the stone block that can be mined.
    renderer.SetBlockLook(kStoneGround, {{0.48f, 0.49f, 0.50f}, {0.36f, 0.37f, 0.39f}, P::Speckle});
    // A pond or a channel: the sea's own turquoise (render::SeaDesc's shallow
    // colour as the sun lights it), so that where a pond meets the open sea
    // no line shows between them.
    renderer.SetBlockLook(kWater, {{0.19f, 0.66f, 0.82f}, {0.22f, 0.69f, 0.84f}, P::Plain});
}

}  // namespace isle::view
