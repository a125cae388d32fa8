/*
 * Trades a character's resources for arrows and puts an anvil on its round's list. CraftArrow runs
 * the HasArrowResource test itself, so callers need not ask first, and it spends resources only
 * once it has a bow to fill.
 */
#include "combat/Anvil.h"

#include "characters/Character.h"
#include "combat/BowController.h"
#include "flow/Map.h"
#include "gathering/Inventory.h"
#include "gathering/RoundMap.h"

namespace isle {

void Anvil::Start() {
    // Without a round map the anvil joins no list.
    if (Map* map = RoundMap(*this)) map->Anvils().emplace_back(this);
}

bool Anvil::HasArrowResource(const Character* character, BlockType blockType) {
    const Inventory* inventory = character ? character->_Inventory.get() : nullptr;
    if (!inventory) return false;
    int wood = inventory->GetResources(BlockType::Wood);
    // The material is Wood as well here, so one pile pays for both parts: 2 Wood fail, 3 pass. For
    // Stone, 2 Wood and 1 Stone are enough.
    if (blockType == BlockType::Wood) return wood > WOOD_PER_ARROW;
    return wood >= WOOD_PER_ARROW && inventory->GetResources(blockType) > 0;
}

void Anvil::CraftArrow(Character* character, ArrowType arrowType, BlockType blockType) {
    if (!HasArrowResource(character, blockType)) return;
    BowController* bow = character->_BowController.get();
    Inventory* inventory = character->_Inventory.get();
    if (!bow) return;  // nowhere to put the arrow: keep the resources
    bow->AddArrow(arrowType, 1);
    inventory->DropResource(BlockType::Wood, WOOD_PER_ARROW);
    inventory->DropResource(blockType, 1);
    EmitCraft(*character, arrowType);
}

BlockType Anvil::MaterialOf(ArrowType arrowType) {
    switch (arrowType) {
        case ArrowType::Stone: return BlockType::Stone;
        case ArrowType::Gold: return BlockType::Gold;
        case ArrowType::Diamond: return BlockType::Diam;
        case ArrowType::Wood: break;
    }
    return BlockType::Wood;
}

}  // namespace isle
