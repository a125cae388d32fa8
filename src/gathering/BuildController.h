#pragma once
// Building without a button: every frame, if the ground cell one step ahead
// of the character is empty, it is filled with a Wood or Stone block from the
// inventory (whichever the character holds more of), so that walking off an
// edge lays a bridge. Built blocks belong to the round's map and cannot be
// broken. On the character's root object, beside its Inventory.

#include <optional>

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/Event.h"

namespace isle {

class Inventory;

class BuildController : public QVBehaviour {
    ISLE_COMPONENT(BuildController)
    static constexpr float CELL_PROBE_RADIUS = 0.4f;
    static constexpr float LOWEST_BUILDER = -1;  // at or below it, a falling character builds nothing

    bool BuildMode = false;  // true once started; the character's Build(bool) switches it

    // Raised after each placed block.
    Event<> OnBuild;

    // The cell centre the character at `position` facing `forward` builds in:
    // whole x and z (halves to even), ground height.
    static glm::vec3 TargetCell(const glm::vec3& position, const glm::vec3& forward);
    // The block type to build with: the buildable entry (Wood or Stone, at
    // least one unit) with the highest count, the inventory's order breaking
    // ties; none without one.
    static std::optional<BlockType> ChooseBlock(const Inventory& inventory);

    void Start() override;
    void Update() override;

private:
    Ref<Inventory> inventory;
};

}  // namespace isle
