/*
 * Runs a figure from its naming to its fall. Awake gathers the sibling components and ties
 * breaking and building to animations; Start hands the figure's stats to them and joins the map's
 * list of characters half a second later. FixedUpdate keeps the time of last ground contact,
 * RecordPush keeps the last push, and ReportFall compares the two to decide whether the fall has a
 * culprit. Update calls Die once the figure is below the death height, and both Die and OnDestroy
 * take it out of the round.
 */
#include "characters/Character.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "bots/Bot.h"
#include "characters/CharacterRoster.h"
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
#include "platform/bodies/Collider.h"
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
    CharacterRoster::Of(world()).Add(*this);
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

// Safe to call more than once: a name already set is kept. After NAME_TRIES further draws the last
// name stands even if it is taken, so a short list of names cannot loop for ever.
void Character::EnsureName() {
    if (!pseudo.empty()) return;
    bool isBot = GetComponentInParent<Bot>() != nullptr;
    MultiplayerInfo* names = MultiplayerInfo::Instance.get();
    pseudo = isBot && names ? names->GetRandomPseudo() : "Player";
    // Two opponents of one name would make the feed (and every line that
    // names a pusher) ambiguous: draw again while the name is taken.
    for (int tries = 0; isBot && names && tries < NAME_TRIES && NameTaken(); ++tries) pseudo = names->GetRandomPseudo();
    if (tName) tName->text = pseudo;
}

// Compares with the figures of the map's bots, leaving out this one, which would otherwise match
// itself. Without a map no name counts as taken.
bool Character::NameTaken() const {
    Map* map = GAME ? GAME->map() : nullptr;
    if (!map) return false;
    for (const Ref<Bot>& bot : map->Bots())
        if (const Character* other = bot ? bot->_Character() : nullptr; other && other != this && other->pseudo == pseudo)
            return true;
    return false;
}

void Character::Start() {
    EnsureName();
    // Counts as standing from the start, so that the time of last contact means something before
    // the first physics step finds ground.
    _groundTime = time().time;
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
    // Homing is hooked up only if followingArrows is above zero at this moment; raising it later
    // does not subscribe the figure.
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

// IsDead keeps Die from running again on every frame the figure goes on falling.
void Character::Update() {
    if (!IsDead && transform().position().y < DEATH_HEIGHT) Die();
}

void Character::FixedUpdate() {
    const glm::vec3 probe = transform().position() + glm::vec3(0, GROUND_PROBE_HEIGHT, 0);
    OnGround = PhysicsScene::Of(world()).AnyOverlap(probe, GROUND_PROBE_RADIUS, [this](Collider& c) {
        return !c.isTrigger && !c.transform().IsChildOf(transform());
    });
    // Stops advancing once the figure leaves the ground, which makes it the moment the fall began.
    if (OnGround) _groundTime = time().time;
}

double Character::SecondsSincePush() const { return time().time - _pushTime; }

// The pusher's name and strategy are copied as text, so the fall can still be blamed on a pusher
// that has since been destroyed. The push is remembered even when no round is live; only the event
// is withheld.
void Character::RecordPush(PushCause cause, Character* by) {
    _pushCause = cause;
    _pushedBy = by ? by->pseudo : "";
    _pushedByStrategy = by ? StrategyName(*by) : "";
    _pushTime = time().time;
    if (!RoundIsLive(*this)) return;
    world().Emit("hit", {{"from", by ? nlohmann::json(by->pseudo) : nlohmann::json()},
                         {"to", pseudo},
                         {"cause", PushCauseName(cause)}});
}

// Written before the win test, so that the line of the fall that ends a
// round comes before the round's end.
void Character::ReportFall() {
    if (!RoundIsLive(*this)) return;
    Map* map = GAME ? GAME->map() : nullptr;
    // This figure is not yet marked dead here, so it is left out of the count by identity.
    size_t remaining = 0;
    if (map)
        for (const Ref<Character>& c : map->Characters())
            if (c && c.get() != this && !c->IsDead) ++remaining;
    // Measured from leaving the ground, not from the moment of death, so a long drop does not
    // outlast the blame. For a figure last on the ground at 10 s, a push at 7.5 s counts and one
    // at 6.5 s does not; a push in mid-air counts too.
    const bool pushed = _pushCause != PushCause::None && _pushTime >= _groundTime - PUSH_MEMORY;
    auto nameOrNull = [&](const std::string& s) { return pushed && !s.empty() ? nlohmann::json(s) : nlohmann::json(); };
    world().Emit("fall", {{"name", pseudo},
                          {"strategy", StrategyName(*this)},
                          {"remaining", remaining},
                          {"cause", PushCauseName(pushed ? _pushCause : PushCause::None)},
                          {"by", nameOrNull(_pushedBy)},
                          {"by_strategy", nameOrNull(_pushedByStrategy)}});
}

// The order matters. The fall is reported before IsDead is set, and the win test needs IsDead set
// to see this figure as fallen. It leaves the map's list only after the win test and the OnDie
// listeners, which therefore still find it there.
void Character::Die() {
    ReportFall();
    IsDead = true;
    Map* map = GAME ? GAME->map() : nullptr;
    if (map) map->CheckWin();
    OnDie.Invoke();
    LeaveRound();
    if (GAME && GAME->menuGame) GAME->menuGame->FellDown(*this);
    // Credit goes to the last arrow that hit, whatever pushed the figure off after it.
    if (Character* shooter = LastHit.get(); shooter && shooter->Score) shooter->Score->Display(1);
}

// Also sweeps out references that have gone empty. Calling it for a figure already removed does no
// harm, as happens when a dead figure is later destroyed.
void Character::LeaveRound() {
    if (Map* map = GAME ? GAME->map() : nullptr)
        std::erase_if(map->Characters(), [this](const Ref<Character>& c) { return !c || c.get() == this; });
}

void Character::OnDestroy() {
    QVBehaviour::OnDestroy();
    if (CharacterRoster* roster = world().FindSystem<CharacterRoster>()) roster->Remove(*this);
    LeaveRound();
}

// The duration is not used here, only passed to the OnKnockback listeners, who are told even if
// the figure has no body. A knockResistance of 2 halves the push; it must not be zero, as it is
// the divisor.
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
    // Started only when not already playing, so repeated calls to Walk do not restart the dust.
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

// The held item and build mode are always switched in opposite directions, so leaving build mode
// brings the item back.
void Character::Build(bool build) {
    if (ItemController* items = _itemController.get()) items->EnableItem(!build);
    if (BuildController* builder = _BuildController.get()) builder->BuildMode = build;
}

// Matches against playerColor, which is not updated here, so a second call no longer finds the
// parts already repainted in another colour.
void Character::ChangeColor(const glm::vec4& newColor) {
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        for (Material& material : renderer->materials) {
            // The squared distance covers all four channels, alpha included. One step of an 8-bit
            // channel, 1/255, gives about 0.000015, far above the limit, so even the nearest
            // neighbouring shade is left alone.
            glm::vec4 d = material.color() - playerColor;
            // Equal but for rounding: what merely looks similar stays.
            if (glm::dot(d, d) < 1e-9f) material.SetColor(newColor);
        }
    }
}

}  // namespace isle
