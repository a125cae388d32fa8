/*
 * Runs two loops of delayed callbacks that hand over to each other. While calm, SchedulePause
 * waits, then Roaming walks to a point by tween, whose completion calls SchedulePause again. An
 * arrow reaching OnTriggerEnter sets _angryMode and enters the other loop, where ChoseTarget
 * reschedules itself until target is empty and CalmDown goes back to roaming. FixedUpdate drives
 * the charge from target and _speedRun, which OnCollisionEnter sets to 0 for the stun.
 */
#include "wildlife/Bear.h"

#include "characters/Character.h"
#include "combat/Arrow.h"
#include "gathering/RoundMap.h"
#include "platform/anim/Animator.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "wildlife/Prey.h"

namespace isle {

void Bear::VisitFields(FieldVisitor& v) {
    v("roamingParent", roamingParent);
    v("roamingPoints", roamingPoints);
    v("travelTime", _travelTime);
    v("speedRun", _speedRun);
}

void Bear::Start() {
    _animator = GetComponent<Animator>();
    _rb = GetComponent<Rigidbody>();
    // A ram sets _speedRun to 0; this copy is what the end of the stun restores.
    _speedRunBase = _speedRun;
    if (!roamingParent)
        for (Transform* child : transform().children())
            if (child->gameObject().name() == "Points") roamingParent = &child->gameObject();
    if (GameObject* points = roamingParent.get()) {
        for (Transform* child : points->transform().children()) roamingPoints.emplace_back(&child->gameObject());
        GameObject* map = RoundMapObject(*this);
        points->transform().SetParent(map ? &map->transform() : nullptr, true);
    }
    SchedulePause();
}

void Bear::SchedulePause() {
    InvokeCallback(world().random().Range(MIN_PAUSE, MAX_PAUSE), [this] { Roaming(); });
}

std::vector<GameObject*> Bear::LivePoints() const {
    std::vector<GameObject*> out;
    for (const auto& p : roamingPoints)
        if (p) out.push_back(p.get());
    return out;
}

void Bear::Roaming() {
    // A pause that runs out during anger ends its roaming chain here; CalmDown starts a new one.
    if (_angryMode) return;
    std::vector<GameObject*> points = LivePoints();
    // A new point must differ from the last one: with fewer than two there is none.
    if (points.size() < 2) return;
    if (_animator) _animator->SetBool("Walk", true);
    GameObject* next = nullptr;
    do next = points[size_t(world().random().Range(0, int(points.size())))];
    while (next == _lastPos.get());
    _lastPos = next;
    glm::vec3 goal = next->transform().position();
    // The height difference counts towards the duration although the tween moves only x and z. At
    // 2 s per unit, a goal 5 units away takes 10 s.
    float distance = glm::distance(transform().position(), goal);
    _walking = true;
    Tweens::LookAt(transform(), goal, TURN_DURATION, LookAxes::All);
    // Across the ground only: the height stays the physics' (the points lie
    // on the ground, and a body held in the air would gather speed falling).
    Transform* self = &transform();
    Tweens::To<glm::vec3>(
        world(), [self] { return self->position(); },
        [self](const glm::vec3& p) { self->SetPosition({p.x, self->position().y, p.z}); }, goal,
        distance * _travelTime)
        .SetEase(Ease::Linear)
        .SetTarget(gameObject())
        .OnComplete([this] {
            _walking = false;
            if (_animator) _animator->SetBool("Walk", false);
            Rest();
            SchedulePause();
        });
}

void Bear::Rest() {
    if (Rigidbody* body = _rb.get()) {
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
    }
}

void Bear::ChoseTarget() {
    // A choice that finds nobody in range keeps the current prey, if it lives.
    if (Character* nearest = NearestCharacter(world(), transform().position(), PREY_RANGE)) target = nearest;
    // Empty when no choice has found anyone or the prey has been destroyed. A living prey that ran
    // beyond PREY_RANGE keeps the bear angry.
    if (!target) {
        CalmDown();
        return;
    }
    InvokeCallback(CHOICE_INTERVAL, [this] { ChoseTarget(); });
}

void Bear::CalmDown() {
    _angryMode = false;
    Rest();
    if (_animator) _animator->SetTrigger("Calm");
    SchedulePause();
}

void Bear::FixedUpdate() {
    glm::vec3 angles = transform().localEulerAngles();
    transform().SetLocalEulerAngles({0, angles.y, 0});
    // ChoseTarget calls CalmDown only with target empty, so a calmed bear is just kept upright
    // here and does not charge.
    Character* prey = target.get();
    if (!prey) return;
    transform().LookAt(prey->transform().position());
    // The heading is not flattened, so prey higher or lower slows the charge: a 60 degree pitch
    // leaves half of the speed, 1.5 of 3. The body's own vertical speed is passed through, so
    // gravity still acts.
    glm::vec3 forward = transform().forward();
    if (Rigidbody* body = _rb.get())
        body->SetVelocity({forward.x * _speedRun, body->velocity().y, forward.z * _speedRun});
}

void Bear::OnTriggerEnter(Collider& other) {
    Arrow* arrow = other.GetComponent<Arrow>();
    if (!arrow) arrow = other.GetComponentInParent<Arrow>();
    if (!arrow || arrow->spent()) return;  // an arrow's second collider, or an arrow already used
    // The push needs the arrow's heading, so it is worked out before the arrow is destroyed.
    glm::vec3 push = arrow->transform().forward() * ARROW_PUSH + glm::vec3(0, ARROW_LIFT, 0);
    arrow->DestroyObject();
    // Set before ChoseTarget, which may clear it again within this same call when it finds no
    // prey.
    _angryMode = true;
    if (Rigidbody* body = _rb.get()) body->AddForce(push, ForceMode::Force);
    if (_animator) _animator->SetTrigger("Angry");
    ChoseTarget();
}

void Bear::OnCollisionEnter(const Collision& collision) {
    if (!_angryMode || !collision.collider) return;
    Character* c = collision.collider->GetComponent<Character>();
    // The collider may sit on a child object while the Character is beside the rigid body.
    if (!c && collision.rigidbody) c = collision.rigidbody->GetComponent<Character>();
    if (!c) return;
    if (_animator) _animator->SetTrigger("Hit");
    c->RecordPush(PushCause::Bear, nullptr);
    c->Knockback(transform().forward() * RAM_PUSH + glm::vec3(0, RAM_LIFT, 0), KNOCKBACK_DURATION, ForceMode::Impulse);
    _speedRun = 0;
    Rest();
    InvokeCallback(STUN_DURATION, [this] { _speedRun = _speedRunBase; });
}

}  // namespace isle
