#include "bots/Bot.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "characters/KnockbackFreeze.h"
#include "characters/ShootController.h"
#include "flow/DataManager.h"
#include "flow/GamePersistentData.h"
#include "flow/Map.h"
#include "foundation/QVTool.h"
#include "gathering/Breakable.h"
#include "gathering/Inventory.h"
#include "gathering/RoundMap.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"

namespace isle {

void Bot::Awake() {
    QVBehaviour::Awake();
    _combat = MakeBotCombat();
    GamePersistentData* data = GamePersistentData::Instance.get();
    if (!data || data->characterTemplates.empty()) {
        log::Error("Bot: no character templates to give the bot a figure");
        return;
    }
    int index = world().random().Range(0, int(data->characterTemplates.size()));
    GameObject* tpl = data->characterTemplates[size_t(index)].get();
    GameObject* figure = tpl ? world().Instantiate(*tpl, &gameObject()) : nullptr;
    Character* chara = figure ? figure->GetComponent<Character>() : nullptr;
    if (!chara) {
        log::Error("Bot: character template " + std::to_string(index) + " has no Character");
        return;
    }
    _character = chara;
    chara->ChangeColor(botColor);
    chara->OnDie.Add(this, [this] { world().Destroy(&gameObject()); });
    // Bots aim by turning their figure, not with the aim stick.
    if (auto* aim = figure->GetComponent<ShootController>()) world().Destroy(aim);
    chara->OnKnockback.Add(this, [this](float duration) { FreezeForKnockback(*this, _freeze, _freezeUntil, duration); });
    chara->meleeRate += 0.75f;
    if (chara->tName) chara->tName->gameObject().SetActive(true);
    int level = DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
    if (level >= 2 && chara->_Inventory) chara->_Inventory->AddResource(BlockType::Wood, STARTING_WOOD);
    _rb = chara->rb;
}

void Bot::Start() {
    InvokeRepeating([this] { UpdateBrain(); }, DECISION_INTERVAL, DECISION_INTERVAL);
}

void Bot::SetCombat(std::shared_ptr<BotCombat> combat) {
    if (combat) _combat = std::move(combat);
}

void Bot::SetBehaviour(std::unique_ptr<BotBehaviour> behaviour) {
    _behaviour = std::move(behaviour);
    if (_behaviour) _behaviour->bot = this;
}

void Bot::UpdateBrain() {
    if (_behaviour) _behaviour->Update();
}

Map* Bot::CurrentMap() const { return RoundMap(*this); }

// ---- every frame: the turn -------------------------------------------------

void Bot::Update() {
    if (Character* figure = _character.get(); figure && _target) Turn(*figure, time().deltaTime);
    debugTarget = _target;
}

// A smooth swing about the vertical axis toward the target's bearing, taken
// afresh every frame so a moving target is followed; the same share of the
// remaining angle goes each second whatever the frame rate.
void Bot::Turn(Character& figure, float deltaTime) {
    Transform& t = figure.transform();
    glm::vec3 to = _target->transform().position() - t.position();
    glm::vec3 ahead = t.forward();
    to.y = 0;
    ahead.y = 0;
    if (glm::dot(to, to) < 1e-8f || glm::dot(ahead, ahead) < 1e-8f) return;
    float angle = std::atan2(glm::cross(ahead, to).y, glm::dot(ahead, to));
    float share = 1 - std::exp(-TURN_RATE * std::max(deltaTime, 0.0f));
    t.SetRotation(glm::angleAxis(angle * share, glm::vec3(0, 1, 0)) * t.rotation());
}

// ---- every physics step: walking and the hole test --------------------------

void Bot::FixedUpdate() {
    Character* figure = _character.get();
    Rigidbody* body = _rb.get();
    if (!figure || !body || _freeze || !figure->OnGround) return;
    Steer(*figure, *body);
    DetectHole();
}

void Bot::Steer(Character& figure, Rigidbody& body) {
    GameObject* target = _target.get();
    if (!target) {
        // Figures glide on frictionless feet, so a bot left without a goal
        // would coast off the island: it stands instead.
        glm::vec3 v = body.velocity();
        body.SetVelocity({0, v.y, 0});
        if (figure.walking()) figure.StopWalk();
        return;
    }
    glm::vec3 from = figure.transform().position();
    glm::vec3 to = target->transform().position();
    glm::vec3 delta = to - from;
    // The height difference is part of the direction, so a target above or below slows the walk.
    glm::vec3 dir = glm::dot(delta, delta) > 1e-12f ? glm::normalize(delta) : glm::vec3(0);
    glm::vec3 v{dir.x * figure.speed, body.velocity().y, dir.z * figure.speed};
    float flat = glm::distance(glm::vec2(from.x, from.z), glm::vec2(to.x, to.z));
    if (!_move || flat < ARRIVED || _hole) {
        v = glm::vec3(0);
        figure.StopWalk();
    } else {
        figure.Walk();
    }
    body.SetVelocity(v);
}

void Bot::DetectHole() {
    Character* figure = _character.get();
    if (!figure) return;
    const Transform& t = figure->transform();
    _hole = !PhysicsScene::Of(world()).CheckSphere(t.position() + t.forward(), HOLE_PROBE_RADIUS);
}

// ---- the action operations --------------------------------------------------

void Bot::Melee(Character& enemy) {
    _move = true;
    _target = &enemy.gameObject();
}

void Bot::MoveToEnemy(Character& enemy, float dist) {
    if (dist >= data.attackRange) return;
    _move = true;
    _target = &enemy.gameObject();
}

void Bot::ShootEnemy(Character& enemy, float dist) {
    Character* figure = _character.get();
    if (!figure || dist >= data.attackRange || !_combat->HasArrow(*figure)) return;
    _target = &enemy.gameObject();
    Attack(enemy.transform().position());
}

void Bot::Attack(const glm::vec3& target) {
    Character* figure = _character.get();
    if (!figure) return;
    const Transform& t = figure->transform();
    glm::vec3 delta = target - t.position();
    float d = glm::length(delta);
    _combat->RaiseBow(*figure);
    _move = d > ATTACK_CLOSE_IN;
    if (d < data.shootArrowRange && d > 0 && glm::dot(delta / d, t.forward()) > AIM_COSINE)
        _combat->ThrowArrow(*figure);
}

void Bot::FindBreakable() {
    Character* figure = _character.get();
    if (!figure) return;
    _combat->LowerBow(*figure);
    glm::vec3 at = figure->transform().position();
    if (Breakable* found = QVTool::FindClosestComponent<Breakable>(world(), at, BREAKABLE_SEARCH)) {
        _target = &found->gameObject();
        CollectResource(found->transform().position());
    }
}

void Bot::CollectResource(const glm::vec3& pos) {
    if (Character* figure = _character.get()) _move = glm::distance(figure->transform().position(), pos) >= REACH;
}

void Bot::FindAnvil() {
    Character* figure = _character.get();
    Map* map = CurrentMap();
    if (!figure || !map) return;
    std::vector<GameObject*> anvils = _combat->Anvils(*map);
    glm::vec3 at = figure->transform().position();
    if (GameObject* nearest = QVTool::GetClosestTransform(anvils, at)) {
        _target = nearest;
        UseAnvil(nearest->transform().position());
    }
}

std::pair<ArrowType, BlockType> Bot::ChooseArrow(int stone, int gold, int diam) {
    if (diam > 0) return {ArrowType::Diamond, BlockType::Diam};
    if (gold > 0) return {ArrowType::Gold, BlockType::Gold};
    if (stone > 0) return {ArrowType::Stone, BlockType::Stone};
    return {ArrowType::Wood, BlockType::Wood};
}

void Bot::UseAnvil(const glm::vec3& pos) {
    Character* figure = _character.get();
    if (!figure) return;
    if (glm::distance(figure->transform().position(), pos) >= REACH) {
        _move = true;
        return;
    }
    _move = false;
    const Inventory* stock = figure->_Inventory.get();
    auto count = [stock](BlockType b) { return stock ? stock->GetResources(b) : 0; };
    auto [arrow, material] = ChooseArrow(count(BlockType::Stone), count(BlockType::Gold), count(BlockType::Diam));
    _combat->CraftArrow(*figure, arrow, material);
}

void Bot::MoveToCenter() {
    if (Map* map = CurrentMap()) {
        _move = true;
        _target = &map->gameObject();
    }
}

// ---- the end -----------------------------------------------------------------

void Bot::OnDestroy() {
    QVBehaviour::OnDestroy();
    Map* map = CurrentMap();
    if (!map) return;
    auto& bots = map->Bots();
    std::erase_if(bots, [this](const Ref<Bot>& b) { return !b || b.get() == this; });
    // As long as bots remain, one of them hunts the player.
    if (isQuitting || bots.empty() || !dynamic_cast<Challenger*>(_behaviour.get())) return;
    int heir = world().random().Range(0, int(bots.size()));
    if (Bot* next = bots[size_t(heir)].get()) next->SetBehaviour(std::make_unique<Challenger>());
}

}  // namespace isle
