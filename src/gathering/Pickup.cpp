/*
 * Runs a pickup from its throw to its removal: Start schedules the grab window and the expiry, and
 * Grab replaces the expiry with a flight that also ends in Delete.
 */
#include "gathering/Pickup.h"

#include "gathering/PickupRoster.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace isle {

void Pickup::VisitFields(FieldVisitor& v) {
    v("blockType", _blockType);
    v("forcePower", _forcePower);
}

void Pickup::Awake() {
    QVBehaviour::Awake();
    PickupRoster::Of(world()).Add(*this);
}

void Pickup::OnDestroy() {
    QVBehaviour::OnDestroy();
    // FindSystem, unlike Of, does not create a roster just to leave it.
    if (PickupRoster* roster = world().FindSystem<PickupRoster>()) roster->Remove(*this);
}

void Pickup::Start() {
    InvokeCallback(GRAB_DELAY, [this] { CanGrab = true; });
    Random& random = world().random();
    float x = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
    float z = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
    // Normalising keeps the sideways strength at _forcePower: 5 gives about 3.54 each on x and z.
    // The upward 2 is not scaled by SetForce.
    glm::vec3 impulse = glm::normalize(glm::vec3(x, 0, z)) * _forcePower + glm::vec3(0, 2, 0);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddForce(impulse, ForceMode::Impulse);
    _deleteCall = Invoke([this] { Delete(); }, LIFETIME);
}

void Pickup::Grab(float duration, const glm::vec3& position) {
    // Otherwise the expiry could destroy the pickup in mid-flight.
    StopRoutine(_deleteCall);
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetKinematic(true);
    Tweens::Move(transform(), position, duration).OnComplete([this] { Delete(); });
}

void Pickup::Delete() { world().Destroy(&gameObject()); }

}  // namespace isle
