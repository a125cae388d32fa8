#include "combat/Melee.h"

#include <cmath>

#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/CharacterRoster.h"
#include "gathering/RoundMap.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

void Melee::VisitFields(FieldVisitor& v) {
    v("force", force);
    v("fxHit", fxHit);
}

void Melee::Awake() {
    QVBehaviour::Awake();
    _character = GetComponent<Character>();
    if (!_character) log::Warn("Melee on '" + gameObject().name() + "': no Character beside it; it never strikes");
}

void Melee::FixedUpdate() {
    Character* self = _character.get();
    if (!self || time().time - _meleeTime <= self->meleeRate) return;
    // The striker's own collider holds the ray's start, so the ray skips it.
    const glm::vec3 from = transform().position() + glm::vec3(0, RAY_HEIGHT, 0);
    // Both tests below look within REACH of the ray's start (the feet are
    // RAY_HEIGHT below it): with no figure that near, neither can find one,
    // and the step spares a ray and a sphere through the blocks.
    static_assert(RAY_HEIGHT + UNDERFOOT_RADIUS <= REACH);
    if (std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z) &&
        !CharacterRoster::Of(world()).AnyFigureWithin(from, REACH + NEAR_SLACK, self))
        return;
    auto hit = PhysicsScene::Of(world()).Raycast(from, transform().forward(), REACH);
    if (hit) {
        if (Character* victim = hit->collider->GetComponent<Character>()) Hit(*victim);
        return;
    }
    // A figure standing on another's head is above the other's ray and the
    // other below its own: neither would ever strike, and the pair would stay
    // stacked for good. The one on top shoves the one underfoot.
    if (Character* under = FigureUnderfoot()) Hit(*under);
}

Character* Melee::FigureUnderfoot() const {
    for (Collider* c : PhysicsScene::Of(world()).OverlapSphere(transform().position(), UNDERFOOT_RADIUS)) {
        if (c->isTrigger || c->transform().IsChildOf(transform())) continue;
        if (Character* other = c->GetComponent<Character>(); other && other != _character.get()) return other;
    }
    return nullptr;
}

void Melee::Hit(Character& victim) {
    Character* self = _character.get();
    if (!self) return;
    self->Melee();
    Transform& at = victim.transform();
    if (GameObject* fx = fxHit.get())
        world().Instantiate(*fx, at.position() + glm::vec3(0.5f), at.rotation(), RoundMapObject(*this));
    glm::vec3 push = transform().forward() * force * self->knockForce + glm::vec3(0, LIFT, 0);
    victim.RecordPush(PushCause::Shove, self);
    victim.Knockback(push, KNOCKBACK_DURATION, ForceMode::Impulse);
    if (Cam* cam = CAM.get()) cam->CamShakeLight();
    _meleeTime = time().time;
}

}  // namespace isle
