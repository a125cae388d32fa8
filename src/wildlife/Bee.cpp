#include "wildlife/Bee.h"

#include "characters/Character.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "wildlife/Prey.h"

namespace isle {

void Bee::Start() {
    _rb = GetComponent<Rigidbody>();
    ChoseTarget();
    InvokeCallback(world().random().Range(0.0f, MAX_WAIT), [this] { _attack = true; });
    InvokeCallback(LIFETIME, [this] { Die(); });
}

void Bee::ChoseTarget() {
    target = NearestCharacter(world(), transform().position(), PREY_RANGE);
    if (target) return;
    // The tween targets the bee's object, so it ends with it.
    Tweens::Scale(transform(), SHRINK_SCALE, SHRINK_DURATION).OnComplete([this] { Die(); });
}

void Bee::FixedUpdate() {
    if (!_attack) return;
    glm::vec3 angles = transform().localEulerAngles();
    transform().SetLocalEulerAngles({0, angles.y, 0});
    Character* prey = target.get();
    if (!prey) return;
    transform().LookAt(prey->transform().position());
    // The whole heading, climb or dive included: a bee without gravity that
    // kept its vertical speed would only ever close in across the ground, and
    // hover for good above prey standing lower than it.
    if (Rigidbody* body = _rb.get()) body->SetVelocity(transform().forward() * _speedRun);
}

void Bee::OnTriggerEnter(Collider& other) {
    if (!_attack) return;
    Character* c = other.GetComponent<Character>();
    if (!c) return;
    _attack = false;
    glm::vec3 forward = transform().forward();
    // The flat part of the heading, not renormalised: a steep dive pushes less.
    glm::vec3 push = glm::vec3(forward.x, 0, forward.z) * STING_PUSH + glm::vec3(0, STING_LIFT, 0);
    c->RecordPush(PushCause::Bee, nullptr);
    c->Knockback(push, KNOCKBACK_DURATION, ForceMode::Impulse);
    Die();
}

void Bee::Die() { world().Destroy(&gameObject()); }

}  // namespace isle
