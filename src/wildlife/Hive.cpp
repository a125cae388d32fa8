#include "wildlife/Hive.h"

#include "combat/Arrow.h"
#include "gathering/RoundMap.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace isle {

void Hive::VisitFields(FieldVisitor& v) {
    v("beeTemplate", beeTemplate);
    v("rb", rb);
    v("normalModel", normalModel);
    v("fracModel", fracModel);
    v("beesNb", beesNb);
}

void Hive::OnTriggerEnter(Collider& other) {
    // The arrow's main trigger or its wider catch; the arrow goes on with its own rules.
    Arrow* arrow = other.GetComponent<Arrow>();
    if (!arrow) arrow = other.GetComponentInParent<Arrow>();
    if (arrow && !arrow->spent()) Fall();
}

void Hive::Fall() {
    if (_fallen) return;
    _fallen = true;
    if (Rigidbody* body = rb.get())
        body->SetKinematic(false);
    else
        log::Warn("Hive '" + gameObject().name() + "': no rigid body to let go; it stays in its tree");
}

void Hive::OnCollisionEnter(const Collision&) {
    if (_fallen && !_beesSpawned) Burst();
}

void Hive::Burst() {
    _beesSpawned = true;
    const glm::vec3 centre = transform().position();
    // Emptied, it stays where it landed: a body with its collider hidden
    // would fall for ever, and would drag the pieces below it along.
    if (Rigidbody* body = rb.get()) body->SetKinematic(true);
    if (GameObject* intact = normalModel.get()) intact->SetActive(false);
    if (GameObject* pieces = fracModel.get()) {
        pieces->SetActive(true);
        for (Rigidbody* body : pieces->GetComponentsInChildren<Rigidbody>()) {
            body->AddExplosionForce(EXPLOSION_FORCE, centre, EXPLOSION_RADIUS, 0, ForceMode::Force);
            GameObject* piece = &body->gameObject();
            // The tween targets the piece: it stops silently if the map goes first.
            Tweens::Scale(piece->transform(), PIECE_SCALE, PIECE_LIFETIME).OnComplete([piece] {
                piece->world().Destroy(piece);
            });
        }
    }
    GameObject* bee = beeTemplate.get();
    if (!bee) {
        if (beesNb > 0) log::Warn("Hive '" + gameObject().name() + "': no bee template; it bursts empty");
        return;
    }
    GameObject* map = RoundMapObject(*this);
    Random& random = world().random();
    for (int i = 0; i < beesNb; ++i) {
        // Three draws in this order, so that a seeded round replays the same swarm.
        float x = random.Range(-1.0f, 1.0f);
        float y = random.Range(0.0f, 2.0f);
        float z = random.Range(-1.0f, 1.0f);
        world().Instantiate(*bee, centre + glm::vec3(x, y, z), bee->transform().rotation(), map);
    }
}

}  // namespace isle
