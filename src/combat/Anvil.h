#pragma once
// An anvil on the map, where resources become arrows: every arrow costs two
// Wood plus one unit of the material that names its kind (so a wooden arrow
// costs three Wood). The anvil's object carries a trigger zone: the player's
// figure walking into it opens the crafting menu. It joins the round's list
// of anvils when it starts; the crafting itself acts on a character.

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"

namespace isle {

class Character;

class Anvil : public QVBehaviour {
    ISLE_COMPONENT(Anvil)
    static constexpr int WOOD_PER_ARROW = 2;

    void Start() override;

    // Whether `character` can pay for one arrow made of `blockType`.
    static bool HasArrowResource(const Character* character, BlockType blockType);
    // One arrow of `arrowType` into the character's bow, paid for with two Wood
    // and one `blockType`; nothing happens when it cannot pay.
    static void CraftArrow(Character* character, ArrowType arrowType, BlockType blockType);
    // The material the bots craft each arrow kind from (Wood, Stone, Gold, Diam).
    static BlockType MaterialOf(ArrowType arrowType);
};

}  // namespace isle
