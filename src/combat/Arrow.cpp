/*
 * Moves an arrow each physics step and settles what its contacts do. FixedUpdate sets the velocity
 * from the present facing before Home may turn the arrow, so a turn shows in the velocity one step
 * later. OnTriggerEnter sorts contacts by tag and either spends the arrow through DestroyObject or
 * freezes it through Stick. Both paths meet in two flags, _flight and _spent: either one stops the
 * movement.
 */
#include "combat/Arrow.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "gathering/Breakable.h"
#include "gathering/RoundMap.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace isle {
namespace {

// The rotation `from` turned towards `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, so the absolute value measures the
    // shorter way round. The cap at 1 keeps a rounding excess from turning acos into NaN.
    float cosine = std::min(std::abs(glm::dot(from, to)), 1.0f);
    float degrees = glm::degrees(2.0f * std::acos(cosine));
    // With 90 degrees to go and 3 allowed, slerp covers 3/90 of the way. The tiny-angle test keeps
    // the division off values near zero.
    if (degrees <= maxDegrees || degrees < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / degrees);
}

}  // namespace

void Arrow::VisitFields(FieldVisitor& v) {
    v("speed", speed);
    v("force", force);
    v("invincible", invincible);
    v("lifeTime", lifeTime);
    v("fxHit", fxHit);
    v("collisionBonus", collisionBonus);
    v("followTrail", followTrail);
}

void Arrow::Start() {
    rb = GetComponent<Rigidbody>();
    InvokeCallback(float(lifeTime), [this] { DestroyObject(); });
}

void Arrow::FixedUpdate() {
    if (!flying()) return;
    Fly();
    if (follow > 0) Home();
}

void Arrow::Fly() {
    Rigidbody* body = rb.get();
    if (!body) return;
    glm::vec3 forward = transform().forward();
    glm::vec3 v = body->velocity();
    // The vertical part is carried over from the body; writing a fixed value would wipe out what
    // gravity has built up.
    glm::vec3 flight(forward.x * speed, v.y, forward.z * speed);
    body->SetVelocity(flight);
    // A straight flier tips down as it falls.
    if (!target && follow == 0 && glm::dot(flight, flight) > 1e-8f)
        transform().SetRotation(Transform::LookRotation(glm::normalize(flight)));
}

void Arrow::Home() {
    if (Character* prey = target.get()) {
        glm::vec3 to = prey->transform().position() - transform().position();
        if (glm::dot(to, to) < 1e-8f) return;
        // At 180 degrees per second and a 0.02 s step this allows 3.6 degrees.
        float step = time().fixedDeltaTime * follow;
        transform().SetRotation(RotateTowards(transform().rotation(), Transform::LookRotation(glm::normalize(to)), step));
        return;
    }
    // The sphere reaches from the arrow itself to 12 units ahead. The first character in the
    // overlap's order is taken, not the nearest, and the search rests while a target is held.
    glm::vec3 centre = transform().position() + transform().forward() * SEARCH_AHEAD;
    for (Collider* c : PhysicsScene::Of(world()).OverlapSphere(centre, SEARCH_RADIUS)) {
        // The shooter may be picked; the contact rules keep it unharmed.
        if (Character* found = c->GetComponent<Character>()) {
            target = found;
            return;
        }
    }
}

void Arrow::OnTriggerEnter(Collider& other) {
    if (_spent) return;
    GameObject& o = other.gameObject();
    if (o.CompareTag(Breakable::TAG)) {
        Breakable* breakable = o.GetComponent<Breakable>();
        if (!breakable) return;
        // Kept for the player, it takes no harm from another's arrow.
        if (breakable->MayBeBrokenBy(Origin.get())) breakable->Damage(BREAK_DAMAGE);
        // Spent even when the breakable was kept from harm: only `invincible` lets the arrow
        // through.
        if (!invincible) DestroyObject();
        return;
    }
    if (o.CompareTag("Player")) {
        Character* c = o.GetComponent<Character>();
        if (c && c != Origin.get()) HitCharacter(*c);
        return;
    }
    // Trigger zones (an anvil's, another arrow) are not surfaces to stick in.
    if (other.isTrigger || invincible || !_flight) return;
    Stick();
}

void Arrow::HitCharacter(Character& c) {
    if (GameObject* fx = fxHit.get())
        world().Instantiate(*fx, c.transform().position() + glm::vec3(0.5f), c.transform().rotation(),
                            RoundMapObject(*this));
    c.RecordPush(PushCause::Arrow, Origin.get());
    c.Knockback(transform().forward() * force * forceMultiplier, KNOCKBACK_DURATION, ForceMode::Impulse);
    c.Hit(Origin.get());
    // `invincible` is not consulted here, so a character ends such an arrow's flight too.
    DestroyObject();
}

void Arrow::Stick() {
    _flight = false;
    if (Rigidbody* body = rb.get()) body->SetKinematic(true);
    // The timer from Start still runs: with a lifeTime of 6, an arrow stuck after 0.7 s starts
    // fading at 5.7 s and is removed at 6 s, before the fade is done.
    InvokeCallback(STUCK_FADE_DELAY, [this] {
        Tweens::Scale(transform(), 0.0f, FADE_DURATION).OnComplete([this] { DestroyObject(); });
    });
}

void Arrow::DestroyObject() {
    _spent = true;
    world().Destroy(&gameObject());
}

}  // namespace isle
