/*
 * Wears a crate down blow by blow and, when its health runs out, turns it into pickups and flying
 * pieces before destroying it. Damage leads to Break, which leans on the base class for the dead
 * mark and for cloning the pickups.
 */
#include "gathering/Box.h"

#include "gathering/RoundMap.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace isle {

void Box::VisitFields(FieldVisitor& v) {
    Breakable::VisitFields(v);
    v("model", model);
    v("fractures", fractures);
    v("objectsPossibles", objectsPossibles);
    v("objectToDrop", _objectToDrop);
}

void Box::Damage(float damage) {
    Breakable::Damage(damage);
    // Tested after the base call, so a dead crate still gives tap and sound but cannot break a
    // second time.
    if (_isDead) return;
    _health -= damage;
    Punch();
    if (_health <= 0) Break();
}

void Box::Break() {
    Kill();
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
    const glm::vec3 centre = transform().position();
    if (objectsPossibles.empty())
        log::Error("Box '" + gameObject().name() + "': no pickup templates to choose from; nothing dropped");
    while (_objectToDrop > 0 && !objectsPossibles.empty()) {
        --_objectToDrop;
        // Drawn anew each time round, so one crate can drop mixed kinds. SpawnPickup clones
        // `_pickup` PickupCount times: 5 draws at a count of 2 ask for 10 clones.
        _pickup = objectsPossibles[size_t(world().random().Range(0, int(objectsPossibles.size())))];
        SpawnPickup(centre + glm::vec3(0, 0.5f, 0));
    }
    if (GameObject* pieces = fractures.get()) {
        GameObject* mapObject = RoundMapObject(*this);
        // Off the box, the pieces do not depend on its removal at 2.25 s; their own shrinking
        // takes 2 s.
        pieces->transform().SetParent(mapObject ? &mapObject->transform() : nullptr, true);
        if (model) model->SetActive(false);
        pieces->SetActive(true);
        for (Rigidbody* body : pieces->GetComponentsInChildren<Rigidbody>()) {
            body->AddExplosionForce(EXPLOSION_FORCE, centre, EXPLOSION_RADIUS, 0, ForceMode::Force);
            GameObject* piece = &body->gameObject();
            Tweens::Scale(piece->transform(), 0.1f, PIECE_LIFETIME).OnComplete([piece] {
                piece->world().Destroy(piece);
            });
        }
    }
    // The return that Kill scheduled finds the box gone and does nothing.
    InvokeCallback(REMOVE_DELAY, [this] { world().Destroy(&gameObject()); });
}

}  // namespace isle
