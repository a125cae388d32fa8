/*
 * Takes a mined cell out of the island when its health runs out and puts it back when the return
 * scheduled by Kill calls Restore.
 */
#include "gathering/BreakableBlock.h"

#include "platform/bodies/Collider.h"
#include "platform/core/GameObject.h"

namespace isle {

void BreakableBlock::Damage(float damage) {
    Breakable::Damage(damage);
    if (_isDead) return;
    _health -= damage;
    if (_health <= 0) {
        EnableBlock(false);
        Kill();
        SpawnPickup(transform().position());
    }
}

void BreakableBlock::EnableBlock(bool enable) {
    // On the return this runs while the object is still inactive, as activity changes only on the
    // next line.
    if (Collider* c = gameObject().GetComponentInChildren<Collider>(true)) c->SetEnabled(enable);
    gameObject().SetActive(enable);
}

void BreakableBlock::Restore() {
    _isDead = false;
    _health = _initHealth;
    PickupCount = 1;
    EnableBlock(true);
    Pop();
}

}  // namespace isle
