#include "characters/Character.h"

#include <algorithm>

#include "bots/Bot.h"
#include "characters/Player.h"
#include "combat/Arrow.h"
#include "combat/BowController.h"
#include "flow/Game.h"
#include "flow/Map.h"
#include "flow/MultiplayerInfo.h"
#include "gathering/BreakBehaviour.h"
#include "gathering/BuildController.h"
#include "gathering/Inventory.h"
#include "gathering/ItemController.h"
#include "platform/anim/Animator.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/UiText.h"
#include "platform/view/MeshRenderer.h"
#include "platform/core/World.h"
#include "ui/MenuGame.h"
#include "ui/UI_Score.h"

namespace isle {

void Character::VisitFields(FieldVisitor& v) {
    v("fxWalk", _fxWalk);
    v("tName", tName);
    v("speed", speed);
    v("knockForce", knockForce);
    v("knockResistance", knockResistance);
    v("breakDamages", breakDamages);
    v("breakRate", breakRate);
    v("meleeRate", meleeRate);
    v("followingArrows", followingArrows);
    v("playerColor", playerColor);
}

void Character::Awake() {
    QVBehaviour::Awake();
    rb = GetComponent<Rigidbody>();
    Anim = GetComponentInChildren<Animator>(true);
    Score = GetComponentInChildren<UI_Score>(true);
    _Inventory = GetComponent<Inventory>();
    _itemController = GetComponent<ItemController>();
    _BuildController = GetComponent<BuildController>();
    _BreakBehaviour = GetComponent<BreakBehaviour>();
    _BowController = GetComponent<BowController>();
    if (BreakBehaviour* strikes = _BreakBehaviour.get())
        strikes->OnBreak.Add(this, [this] {
            StopWalk();
            Mine();
        });
    if (BuildController* builder = _BuildController.get())
        builder->OnBuild.Add(this, [this] {
            if (Anim) Anim->SetTrigger("Build");
        });
}

void Character::Start() {
    bool isBot = GetComponentInParent<Bot>() != nullptr;
    MultiplayerInfo* names = MultiplayerInfo::Instance.get();
    pseudo = isBot && names ? names->GetRandomPseudo() : "Player";
    if (tName) tName->text = pseudo;
    if (BreakBehaviour* strikes = _BreakBehaviour.get()) {
        strikes->breakRate = breakRate;
        strikes->defaultBreakRate = breakRate;
        strikes->damageMultiplier = breakDamages;
    }
    BowController* bow = _BowController.get();
    if (bow) bow->arrowForceMultiplier = knockForce;
    // Joins the round a moment after it appears, whatever happens meanwhile;
    // the callback is ours, so a figure destroyed before then never joins.
    InvokeCallback(0.5f, [this] {
        if (Map* map = GAME ? GAME->map() : nullptr) map->Characters().emplace_back(this);
    });
    if (bow && followingArrows > 0) bow->OnShoot.Add(this, [this](float, Arrow& arw) { FollowArrow(arw); });
}

void Character::FollowArrow(Arrow& arw) {
    arw.follow = followingArrows;
    if (GameObject* trail = arw.followTrail.get()) trail->SetActive(true);
}

bool Character::BowIsActive() const {
    const BowController* bow = _BowController.get();
    return bow && bow->IsActive();
}

void Character::Update() {
    if (!IsDead && transform().position().y < DEATH_HEIGHT) Die();
}

void Character::FixedUpdate() {
    glm::vec3 probe = transform().position() + glm::vec3(0, -1, 0);
    OnGround = PhysicsScene::Of(world()).CheckSphere(probe, GROUND_PROBE_RADIUS);
}

void Character::Die() {
    IsDead = true;
    Map* map = GAME ? GAME->map() : nullptr;
    if (map) map->CheckWin();
    OnDie.Invoke();
    LeaveRound();
    if (GAME && GAME->menuGame) GAME->menuGame->FellDown(*this);
    // Credit goes to the last arrow that hit, whatever pushed the figure off after it.
    if (Character* shooter = LastHit.get(); shooter && shooter->Score) shooter->Score->Display(1);
}

void Character::LeaveRound() {
    if (Map* map = GAME ? GAME->map() : nullptr)
        std::erase_if(map->Characters(), [this](const Ref<Character>& c) { return !c || c.get() == this; });
}

void Character::OnDestroy() {
    QVBehaviour::OnDestroy();
    LeaveRound();
}

void Character::Knockback(const glm::vec3& force, float duration, ForceMode forceMode) {
    OnKnockback.Invoke(duration);
    if (Rigidbody* body = rb.get()) {
        body->SetVelocity(glm::vec3(0));
        body->AddForce(force / knockResistance, forceMode);
    }
}

void Character::Walk() {
    _walking = true;
    if (Anim) Anim->SetBool("Walk", true);
    if (_fxWalk && !_fxWalk->isPlaying()) _fxWalk->Play();
}

void Character::StopWalk() {
    _walking = false;
    if (Anim) Anim->SetBool("Walk", false);
    if (_fxWalk) _fxWalk->Stop();
}

void Character::Idle() {
    if (Anim) Anim->SetTrigger("Idle");
}

void Character::Mine() {
    if (Anim) Anim->SetTrigger("Mine");
}

void Character::Build(bool build) {
    if (ItemController* items = _itemController.get()) items->EnableItem(!build);
    if (BuildController* builder = _BuildController.get()) builder->BuildMode = build;
}

void Character::ChangeColor(const glm::vec4& newColor) {
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        for (Material& material : renderer->materials) {
            glm::vec4 d = material.color() - playerColor;
            // Equal but for rounding: what merely looks similar stays.
            if (glm::dot(d, d) < 1e-9f) material.SetColor(newColor);
        }
    }
}

}  // namespace isle
