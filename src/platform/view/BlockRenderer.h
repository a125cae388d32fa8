#pragma once
// BlockRenderer: makes a unit-cell object part of the island's block world,
// drawn as one cube of `look` ("grass", "stone", "planks", ...: the names of
// bridge/BlockLooks.h) in the cell of its world position. The cell is taken
// when the component is enabled on an active object and given back when it is
// disabled, deactivated or destroyed; moving an enabled block, or changing the
// look of one already drawn, needs Refresh().
//
// Blocks are centred on whole x and z, with ground tops at y = 0: the cell of
// a block centred at (x, y, z) is (round(x), round(y - 0.5), round(z)).

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace isle {

class BlockRenderer final : public Component {
    ISLE_COMPONENT(BlockRenderer)

    std::string look = "stone";

    void VisitFields(FieldVisitor& v) override { v("look", look); }

    // The cell it holds (valid while enabled and active).
    glm::ivec3 cell() const { return cell_; }
    bool placed() const { return placed_; }
    // Re-reads the position and the look (after moving the block or changing its look).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ViewRegistry;
    glm::ivec3 cell_{0};
    bool placed_ = false;
};

}  // namespace isle
