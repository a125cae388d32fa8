#pragma once
// A tree: its direct children are its voxel blocks (trunk and leaves). A
// break shrinks them away and drops two pickups for each of up to
// `_maxBlockToDrop` blocks of type `_blockToDrop`; the return puts every
// block back and pops the tree in.

#include <vector>

#include "gathering/Breakable.h"

namespace isle {

class Bird;
class Hive;

class Tree : public Breakable {
    ISLE_COMPONENT(Tree)
    static constexpr float SHRINK_DURATION = 0.5f;

    BlockType _blockToDrop = BlockType::Wood;
    int _maxBlockToDrop = 10;
    // Each direct child's local scale at creation, in child order.
    std::vector<glm::vec3> initBlocksScale;
    // A bird perched in the crown and a hive hanging from it: the first hit
    // sends the bird off and drops the hive, then forgets both.
    Ref<Bird> bird;
    Ref<Hive> hive;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Damage(float damage) override;
    void Break();

protected:
    void Restore() override;
};

}  // namespace isle
