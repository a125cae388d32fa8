/*
 * Looks up the cell's collider once, in Awake, and switches it on request; before that the
 * reference is empty and EnableCollider does nothing.
 */
#include "gathering/Block.h"

#include "platform/bodies/Collider.h"
#include "platform/core/GameObject.h"

namespace isle {

void Block::VisitFields(FieldVisitor& v) { v("blockType", _blockType); }

void Block::Awake() {
    QVBehaviour::Awake();
    _collider = gameObject().GetComponentInChildren<Collider>();
}

void Block::EnableCollider(bool enable) {
    if (Collider* c = _collider.get()) c->SetEnabled(enable);
}

}  // namespace isle
