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
//
// `materials` are this block's own instances, empty for most blocks (the
// look alone, opaque). A first material in the transparent queue makes the
// block see-through: it is drawn with the other see-through blocks, at its
// "_Color" alpha, over whatever lies behind it. Call Refresh() after changing
// them.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/view/Material.h"

namespace isle {

class BlockRenderer final : public Component {
    ISLE_COMPONENT(BlockRenderer)

    std::string look = "stone";
    std::vector<Material> materials;

    void VisitFields(FieldVisitor& v) override {
        v("look", look);
        v("materials", materials);
    }

    bool transparent() const { return !materials.empty() && materials.front().transparent(); }
    // The first material's "_Color" (white when there is none).
    glm::vec4 color() const { return materials.empty() ? glm::vec4(1.0f) : materials.front().color(); }

    // The cell it holds (valid while enabled and active).
    glm::ivec3 cell() const { return cell_; }
    bool placed() const { return placed_; }
    // Re-reads the position, the look and the materials (after changing any of them).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ViewRegistry;
    glm::ivec3 cell_{0};
    bool placed_ = false;
};

}  // namespace isle
