#pragma once
// One voxel cell of the island: map ground, tree trunks and leaves, built
// bridges. Its kind is authored in the cell's template; its collider (the
// first one on the object or below it) is found once, at creation, so that
// breaking and building can switch it off and on cheaply.

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/Ref.h"

namespace isle {

class Collider;

class Block : public QVBehaviour {
    ISLE_COMPONENT(Block)

    BlockType _BlockType() const { return _blockType; }
    // Null until the creation step has run, and when the cell has no collider.
    Collider* collider() const { return _collider.get(); }

    // Takes the cell out of (or back into) the simulation and every query.
    // A cell without a collider ignores the call.
    void EnableCollider(bool enable);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    BlockType _blockType = BlockType::Wood;
    Ref<Collider> _collider;
};

}  // namespace isle
