#include "bots/Bot.h"

#include "bots/BotRoute.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

#include "characters/Character.h"
#include "characters/KnockbackFreeze.h"
#include "characters/ShootController.h"
#include "combat/Melee.h"
#include "flow/DataManager.h"
#include "flow/GamePersistentData.h"
#include "flow/Map.h"
#include "foundation/QVTool.h"
#include "gathering/Box.h"
#include "gathering/Breakable.h"
#include "gathering/BreakableBlock.h"
#include "gathering/BreakableRoster.h"
#include "gathering/BuildController.h"
#include "gathering/Inventory.h"
#include "gathering/Pickup.h"
#include "gathering/RoundMap.h"
#include "platform/bodies/Collider.h"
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
    // The map's bots take turns through the second (by spawn order), so that
    // no frame carries every bot's decision at once.
    float turn = 0;
    if (Map* map = CurrentMap())
        for (size_t k = 0, n = map->Bots().size(); k < n; ++k)
            if (map->Bots()[k].get() == this) turn = float(k) / float(n);
    InvokeRepeating([this] { UpdateBrain(); }, DECISION_INTERVAL * (1 + turn), DECISION_INTERVAL);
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
    if (_nextBehaviour) SetBehaviour(std::move(_nextBehaviour));
    // The strategy chose where to go; how to get round what stands in the
    // way is the walk's business.
    Character* figure = _character.get();
    GameObject* target = _target.get();
    if (!figure || !target || !_move || !PlanRoute(figure->transform().position(), *target, CanBuild(*figure)))
        ClearRoute();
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
    glm::vec3 to = Heading(t.position(), *_target) - t.position();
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
    if (!figure || !body) return;
    if (!figure->OnGround && !_freeze && figure->SecondsSincePush() > STUMBLE_AFTER_PUSH) {
        // Off the ground with no push behind it: a block laid under the
        // feet popped it up, or it stepped past a corner. Carrying on at
        // walking speed would take it over the edge, so it drops in place.
        glm::vec3 v = body->velocity();
        body->SetVelocity({0, v.y, 0});
    }
    WatchBlows(*figure);
    if (_freeze || !figure->OnGround) {
        // Pushed or falling is not being stuck: the watch starts afresh on landing.
        _progressFrom = figure->transform().position();
        _progressTime = time().time;
        return;
    }
    Steer(*figure, *body);
    WatchProgress(*figure);
}

void Bot::WatchProgress(Character& figure) {
    const glm::vec3 at = figure.transform().position();
    const double now = time().time;
    // Going back uses the trail up; it is laid again once the bot goes on.
    const bool retreating = std::string_view(_goal) == "retreat";
    if (!retreating && (_trail.empty() || glm::distance(_trail.back(), at) >= TRAIL_SPACING)) {
        _trail.push_back(at);
        if (_trail.size() > TRAIL_LENGTH) _trail.erase(_trail.begin());
    }
    std::erase_if(_givenUp, [now](const GivenUp& g) { return !g.target || g.until <= now; });
    const int stock = StockSignature(figure);
    GameObject* target = _target.get();
    if (!target || glm::distance(at, _progressFrom) >= STALL_DISTANCE || stock != _progressStock) {
        _progressFrom = at;
        _progressStock = stock;
        _progressTime = now;
        return;
    }
    // Walking that gets nowhere gives up soon; standing by a goal that gives
    // nothing (a block stood on, an unpaid recipe) a little later; waiting
    // at the middle, later still.
    const glm::vec3 to = target->transform().position();
    const bool walking = _move && glm::distance(glm::vec2(at.x, at.z), glm::vec2(to.x, to.z)) >= ARRIVED;
    const bool centre = std::string_view(_goal) == "center";
    const float limit = walking ? STALL_TIME : centre ? CENTRE_WAIT : IDLE_TIME;
    if (now - _progressTime < limit) return;
    // Something else to do at once: a strategy whose next decision keeps
    // the last goal would otherwise leave the bot standing here.
    _givenUp.push_back({target, now + GIVE_UP_TIME});
    _move = false;
    _progressFrom = at;
    _progressTime = now;
    GatherInstead();
}

void Bot::WatchBlows(Character& figure) {
    // The figure's shove component, not this bot's action of that name;
    // looked up again only when none is known (a step's lookup was a walk
    // over the figure's components).
    isle::Melee* melee = _melee.get();
    if (!melee) _melee = melee = figure.GetComponent<isle::Melee>();
    if (!melee || melee->lastBlowTime() == _lastBlowSeen) return;
    const double previous = _lastBlowSeen;
    _lastBlowSeen = melee->lastBlowTime();
    // The blow counts against the figure the bot goes for when that figure
    // is the one just pushed; one that struck a passer-by changes nothing.
    GameObject* target = _target.get();
    const Character* victim = target ? target->GetComponent<Character>() : nullptr;
    if (!victim || victim->SecondsSincePush() > BLOW_SEEN_WITHIN) return;
    if (_struck.get() != target || _lastBlowSeen - previous > BLOW_STREAK_GAP) {
        _struck = target;
        _blowsOnStruck = 0;
    }
    if (++_blowsOnStruck < FRUITLESS_BLOWS) return;
    // Neither side yields in such a match: the one striking lets go, so the
    // other gets on with what it came for, and this one with something else.
    _blowsOnStruck = 0;
    _givenUp.push_back({target, time().time + GIVE_UP_TIME});
    _move = false;
    GatherInstead();
}

int Bot::StockSignature(Character& figure) const {
    int signature = _combat->ArrowCount(figure) * 7919;
    if (const Inventory* inventory = figure._Inventory.get())
        for (const Resource* r : inventory->ResourceDic()) signature += (int(r->_BlockType()) + 1) * 131 * r->Resources() + r->Resources();
    return signature;
}

bool Bot::GaveUpOn(const GameObject* target) const {
    if (!target) return false;
    const double now = time().time;
    for (const GivenUp& g : _givenUp)
        if (g.target.get() == target && g.until > now) return true;
    return false;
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
    // A small sphere just under the middle of the feet (clear of the
    // figure's own capsule; a ray could slip through the seam of two cells).
    const bool underfoot =
        PhysicsScene::Of(world()).CheckSphere(from + glm::vec3(0, -UNDERFOOT_DEPTH, 0), UNDERFOOT_RADIUS);
    if (!underfoot) {
        // Standing on a corner with the feet past the edge: on frictionless
        // feet that slides off. Step back onto whichever side holds ground.
        // A step back that left the figure where it was pressed it into
        // something (at the lip of a hole, an anvil on the ground beyond):
        // the next one goes a way that is open. Of the open ways, the one
        // nearest to where the walk heads: a step back the other way would
        // be walked back over at once, and the detour round the hole and
        // this step would take turns for good.
        const bool pinned = _steppedBackFrom && glm::distance(*_steppedBackFrom, from) < STEP_BACK_PINNED;
        _steppedBackFrom = from;
        glm::vec3 heading = Heading(from, *target) - from;
        heading.y = 0;
        std::optional<glm::vec3> back;
        float best = -2;
        bool bestOpen = false;
        for (int k = 0; k < 8; ++k) {
            const float a = glm::radians(45.0f * float(k));
            const glm::vec3 way{std::sin(a), 0, std::cos(a)};
            if (!GroundAt(from + way * EDGE_RECOVERY)) continue;
            const bool open = !pinned || !Walled(from + way * EDGE_RECOVERY, gameObject());
            const float along = glm::dot(way, heading);
            if ((open && !bestOpen) || (open == bestOpen && along > best)) {
                back = way;
                best = along;
                bestOpen = open;
            }
        }
        if (back) {
            body.SetVelocity({back->x * figure.speed, body.velocity().y, back->z * figure.speed});
            return;
        }
    }
    _steppedBackFrom.reset();
    const glm::vec3 goal = target->transform().position();
    const glm::vec3 to = Heading(from, *target);
    glm::vec3 delta = to - from;
    // The height difference is part of the direction, so a target above or below slows the walk.
    glm::vec3 dir = glm::dot(delta, delta) > 1e-12f ? glm::normalize(delta) : glm::vec3(0);
    glm::vec3 v{dir.x * figure.speed, body.velocity().y, dir.z * figure.speed};
    float flat = glm::distance(glm::vec2(from.x, from.z), glm::vec2(goal.x, goal.z));
    // The hole test looks where this step walks, so a bot that turns at an
    // edge never takes the step past it; a bot that stands has no use for it.
    if (_move && flat >= ARRIVED) _hole = HoleAhead(figure, to);
    if (_move && flat >= ARRIVED && _hole && !CanBuild(figure)) {
        // Sea ahead and nothing to bridge it with: walk along the shore (or
        // the bridge it stands on) toward the target instead of standing at
        // the edge, keeping to the side that worked last time.
        if (std::optional<glm::vec3> side = Detour(figure, glm::vec3(dir.x, 0, dir.z))) {
            float along = glm::length(glm::vec2(dir.x, dir.z));
            body.SetVelocity({side->x * along * figure.speed, body.velocity().y, side->z * along * figure.speed});
            figure.Walk();
            return;
        }
    }
    if (!_move || flat < ARRIVED || _hole) {
        // Standing keeps what gravity is doing: zeroing the fall too left a
        // bot hanging in the air above the ground.
        v = glm::vec3(0, body.velocity().y, 0);
        figure.StopWalk();
    } else {
        figure.Walk();
    }
    body.SetVelocity(v);
}

bool Bot::CanBuild(const Character& figure) {
    const Inventory* stock = figure._Inventory.get();
    return stock && BuildController::ChooseBlock(*stock).has_value();
}

std::optional<glm::vec3> Bot::Detour(Character& figure, glm::vec3 ahead) {
    if (glm::dot(ahead, ahead) < 1e-8f) return std::nullopt;
    ahead = glm::normalize(ahead);
    const glm::vec3 at = figure.transform().position();
    // Half a turn at most: walking along a shore square to the target gains nothing.
    for (int side : {_detourSide, -_detourSide}) {
        glm::vec3 way = glm::angleAxis(glm::radians(DETOUR_DEGREES * float(side)), glm::vec3(0, 1, 0)) * ahead;
        if (GroundAt(at + way)) {
            _detourSide = side;
            return way;
        }
    }
    return std::nullopt;
}

bool Bot::HoleAhead(const Character& figure, const glm::vec3& heading) const {
    const Transform& t = figure.transform();
    glm::vec3 ahead = t.forward();
    glm::vec3 to = heading - t.position();
    to.y = 0;
    if (glm::dot(to, to) > 1e-6f) ahead = glm::normalize(to);
    // Half a step ahead as well: at a slant a corner can pass between the
    // feet and the probe a unit ahead.
    return !GroundAt(t.position() + ahead) || !GroundAt(t.position() + ahead * 0.5f);
}

// Ground at this spot, or at most a step below it: walking down a step of a
// rock is no fall, and the sea is more than a step down.
bool Bot::GroundAt(const glm::vec3& spot) const {
    const PhysicsScene& physics = PhysicsScene::Of(world());
    if (physics.CheckSphere(spot, HOLE_PROBE_RADIUS)) return true;
    return physics.Raycast(spot + glm::vec3(0, HOLE_PROBE_RADIUS, 0), glm::vec3(0, -1, 0), STEP_DOWN).has_value();
}

// ---- the action operations --------------------------------------------------

bool Bot::Aim(GameObject* target, const char* goal) {
    if (GaveUpOn(target)) {
        GatherInstead();
        return false;
    }
    _target = target;
    _goal = goal;
    return true;
}

// Out of reach for now: gather on this side meanwhile, which also brings
// the blocks to bridge with; with nothing to gather, go back the way it came.
void Bot::GatherInstead() {
    Character* figure = _character.get();
    if (!figure) return;
    const glm::vec3 at = figure->transform().position();
    Breakable* found = NearestBreakable(at, WIDE_SEARCH);
    if (!found && !CanBuild(*figure)) found = NearestByWalking(at, WIDE_SEARCH);
    if (!found && Retreat()) return;
    if (!found) found = NearestWalkable(at, WIDE_SEARCH);
    if (found) {
        _target = &found->gameObject();
        _goal = "gather";
        CollectResource(found->transform().position());
    } else {
        // Letting go of the target as well: the progress watch would find
        // the bot standing short of it and give up on it afresh before the
        // last give-up ran out, so it would never be tried again.
        _target = nullptr;
        _move = false;
        _goal = "none";
    }
}

void Bot::Melee(Character& enemy) {
    _move = true;
    Aim(&enemy.gameObject(), "melee");
}

void Bot::MoveToEnemy(Character& enemy, float dist) {
    if (dist >= data.attackRange) return;
    _move = true;
    Aim(&enemy.gameObject(), "chase");
}

void Bot::ShootEnemy(Character& enemy, float dist) {
    Character* figure = _character.get();
    if (!figure || dist >= data.attackRange || !_combat->HasArrow(*figure)) return;
    if (Aim(&enemy.gameObject(), "shoot")) Attack(enemy.transform().position());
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

Breakable* Bot::NearestToGather(const glm::vec3& at, const std::vector<BlockType>& wanted) {
    Breakable* found = NearestBreakable(at, BREAKABLE_SEARCH, wanted);
    // Nothing near (all broken, or given up on): look across the island
    // rather than stand by a stump until something grows back.
    if (!found) found = NearestBreakable(at, WIDE_SEARCH, wanted);
    // None straight ahead or round the nearest few: whatever a walk on ground reaches.
    const Character* figure = _character.get();
    if (!found && figure && !CanBuild(*figure)) found = NearestByWalking(at, WIDE_SEARCH, wanted);
    return found;
}

void Bot::FindBreakable(const std::vector<BlockType>& wanted) {
    Character* figure = _character.get();
    if (!figure) return;
    _combat->LowerBow(*figure);
    glm::vec3 at = figure->transform().position();
    // Gathering for Wood among ore, the nearest would be ore at every
    // decision, which neither bridges nor pays the anvil's Wood.
    Breakable* found = wanted.empty() ? nullptr : NearestToGather(at, wanted);
    if (!found) found = NearestToGather(at, {});
    // Walled off from everything: back the way it came, and only when even
    // that is spent, straight at the nearest (the stall watch moves on).
    if (!found && (CanBuild(*figure) || !Retreat())) found = NearestWalkable(at, WIDE_SEARCH);
    if (found) {
        _target = &found->gameObject();
        _goal = "gather";
        CollectResource(found->transform().position());
    }
}

// Stranded (out on a bridge or a spit with nothing to build with and
// nothing within walking reach): go back the way it came, one remembered
// spot at a time; each decision that finds nothing better steps back again.
// The spot before this one was walked from, whatever the straight way
// between looks like to the probes.
bool Bot::Retreat() {
    Character* figure = _character.get();
    Map* map = CurrentMap();
    if (!figure || !map) return false;
    const glm::vec3 at = figure->transform().position();
    for (auto spot = _trail.rbegin(); spot != _trail.rend(); ++spot) {
        if (glm::distance(*spot, at) < RETREAT_AT_LEAST) continue;
        if (!_waypoint) _waypoint = &world().CreateObject("Waypoint", &map->gameObject());
        _waypoint->transform().SetPosition(*spot);
        // Spent: the next retreat goes one spot further back.
        _trail.erase(std::next(spot).base(), _trail.end());
        _target = _waypoint.get();
        _goal = "retreat";
        _move = true;
        return true;
    }
    return false;
}

namespace {

struct Candidate {
    float distance;
    Breakable* breakable;
};

// Whether breaking it throws out any of `wanted`: the kind of its pickup,
// or for a crate any of the kinds it draws from.
bool Gives(const Breakable& breakable, const std::vector<BlockType>& wanted) {
    const auto wantedPickup = [&](const GameObject* tpl) {
        const Pickup* pickup = tpl ? tpl->GetComponent<Pickup>() : nullptr;
        return pickup && std::find(wanted.begin(), wanted.end(), pickup->_BlockType()) != wanted.end();
    };
    if (const Box* box = dynamic_cast<const Box*>(&breakable))
        return std::any_of(box->objectsPossibles.begin(), box->objectsPossibles.end(),
                           [&](const Ref<GameObject>& tpl) { return wantedPickup(tpl.get()); });
    return wantedPickup(breakable._pickup.get());
}

}  // namespace

// Breakables within range, nearest first, leaving out those given up on and
// single blocks whose top is no higher than the feet (a bot knocked onto an
// ore cluster, or up on a rock): walking to one only ends standing on it.
// Left out too: what only another figure may break (a tutorial step's),
// and, when `wanted` names any kinds, what gives none of them.
// The world's roster of breakables gives what an overlap query of the sphere
// would (a wide one is thousands of ground blocks), in its order, so equal
// distances keep the order of creation.
static std::vector<Candidate> BreakablesNear(const Bot& bot, World& world, const glm::vec3& at, float range,
                                             float underfootDrop, const std::vector<BlockType>& wanted = {}) {
    std::vector<Candidate> found;
    const Character* figure = bot._Character();
    std::vector<BreakableRoster::Found> within;
    BreakableRoster::Of(world).Within(at, range, within);
    for (const auto& [candidate, c] : within) {
        if (bot.GaveUpOn(&candidate->gameObject()) || !candidate->MayBeBrokenBy(figure)) continue;
        if (!wanted.empty() && !Gives(*candidate, wanted)) continue;
        const glm::vec3 p = c->transform().position();
        if (dynamic_cast<BreakableBlock*>(candidate) && p.y + 0.5f <= at.y + underfootDrop) continue;
        found.push_back({glm::distance(p, at), candidate});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    return found;
}

Breakable* Bot::NearestBreakable(const glm::vec3& at, float range, const std::vector<BlockType>& wanted) {
    const std::vector<Candidate> found = BreakablesNear(*this, world(), at, range, UNDERFOOT_DROP, wanted);
    // Without blocks to bridge with, only what can be walked to counts:
    // otherwise every resource across the water would be tried in turn.
    const Character* figure = _character.get();
    const bool bridging = figure && CanBuild(*figure);
    for (const Candidate& c : found)
        if (WayClear(at, c.breakable->gameObject(), bridging)) return c.breakable;
    // Everything near has something in the way: the nearest few that a way
    // round reaches (the search is dearer than the straight look).
    int tried = 0;
    for (const Candidate& c : found) {
        if (tried++ == ROUTE_CANDIDATES) break;
        if (PlanRoute(at, c.breakable->gameObject(), bridging)) return c.breakable;
    }
    return nullptr;
}

Breakable* Bot::NearestByWalking(const glm::vec3& at, float range, const std::vector<BlockType>& wanted) {
    const std::vector<Candidate> found = BreakablesNear(*this, world(), at, range, UNDERFOOT_DROP, wanted);
    if (found.empty()) return nullptr;
    Breakable* nearest = nullptr;
    const auto arrived = [&](glm::ivec2 cell) {
        for (const Candidate& c : found) {
            const glm::vec3 p = c.breakable->transform().position();
            if (glm::distance(glm::vec2(cell), glm::vec2(p.x, p.z)) <= ROUTE_REACH) {
                nearest = c.breakable;
                return true;
            }
        }
        return false;
    };
    // Breakables stand in their own cells, so those are walls here too; the
    // way ends beside one.
    const auto cost = [&](glm::ivec2 cell) {
        const glm::vec3 feet{float(cell.x), at.y, float(cell.y)};
        if (Walled(feet, gameObject())) return BotRoute::BLOCKED;
        return GroundAt(feet) ? 1 : BotRoute::OPEN;
    };
    std::optional<std::vector<glm::vec2>> way =
        BotRoute::FindNearest(glm::vec2(at.x, at.z), arrived, cost, ROUTE_BUDGET);
    if (!way || !nearest) return nullptr;
    _route = std::move(*way);
    _routeNext = 0;
    _routeTarget = &nearest->gameObject();
    _routeTargetAt = nearest->transform().position();
    return nearest;
}

bool Bot::CutOff(const glm::vec3& goal, float reach) {
    Character* figure = _character.get();
    if (!figure || CanBuild(*figure)) return false;
    const glm::vec3 at = figure->transform().position();
    const PhysicsScene& physics = PhysicsScene::Of(world());
    // Anything it may gather within reach of the spot, given up on or not:
    // this asks what the ground allows, not what the walk has managed.
    const auto near = [&](glm::vec2 spot) {
        if (glm::distance(spot, glm::vec2(goal.x, goal.z)) <= reach) return true;
        for (Collider* c : physics.OverlapSphere({spot.x, at.y + 0.5f, spot.y}, ROUTE_REACH)) {
            const Breakable* breakable = c->gameObject().GetComponent<Breakable>();
            if (!breakable || !breakable->MayBeBrokenBy(figure)) continue;
            const glm::vec3 p = c->transform().position();
            if (dynamic_cast<const BreakableBlock*>(breakable) && p.y + 0.5f <= at.y + UNDERFOOT_DROP) continue;
            if (glm::distance(spot, glm::vec2(p.x, p.z)) <= ROUTE_REACH) return true;
        }
        return false;
    };
    // Within reach of either where it stands: nothing to walk.
    if (near(glm::vec2(at.x, at.z))) return false;
    const auto arrived = [&](glm::ivec2 cell) { return near(glm::vec2(cell)); };
    const auto cost = [&](glm::ivec2 cell) {
        const glm::vec3 feet{float(cell.x), at.y, float(cell.y)};
        if (Walled(feet, gameObject())) return BotRoute::BLOCKED;
        return GroundAt(feet) ? 1 : BotRoute::OPEN;
    };
    bool enclosed = false;
    const bool way = BotRoute::FindNearest(glm::vec2(at.x, at.z), arrived, cost, ROUTE_BUDGET, &enclosed).has_value();
    return !way && enclosed;
}

Breakable* Bot::NearestWalkable(const glm::vec3& at, float range) const {
    const Character* figure = _character.get();
    const bool bridging = figure && CanBuild(*figure);
    for (const Candidate& c : BreakablesNear(*this, world(), at, range, UNDERFOOT_DROP))
        if (bridging || WalkableTo(at, c.breakable->transform().position())) return c.breakable;
    return nullptr;
}

// Calls `probe` with the feet's place every WALK_CHECK_STEP along the
// straight way, the last unit (the target's own cell) left out; false as
// soon as a probe is.
bool Bot::AlongTheWay(const glm::vec3& from, const glm::vec3& to, const std::function<bool(const glm::vec3&)>& probe) {
    glm::vec3 way = to - from;
    way.y = 0;
    const float length = glm::length(way);
    if (length <= REACH) return true;
    const glm::vec3 step = way / length * WALK_CHECK_STEP;
    for (float done = WALK_CHECK_STEP; done < length - 1; done += WALK_CHECK_STEP)
        if (!probe(from + step * (done / WALK_CHECK_STEP))) return false;
    return true;
}

// Nothing solid standing in the straight way (a rock face, a trunk, a
// crate), and, for a bot that cannot bridge, ground all along it. A target
// behind a wall would be walked into for good.
bool Bot::WayClear(const glm::vec3& from, const GameObject& target, bool bridging) const {
    return WayClearTo(from, target.transform().position(), target, bridging);
}

bool Bot::WayClearTo(const glm::vec3& from, const glm::vec3& to, const GameObject& target, bool bridging) const {
    return AlongTheWay(from, to, [&](const glm::vec3& feet) {
        return (bridging || GroundAt(feet)) && !Walled(feet, target);
    });
}

bool Bot::Walled(const glm::vec3& feet, const GameObject& target) const {
    const Transform& own = _character ? _character->transform() : transform();
    // Only what stands fixed is a wall: figures, pickups, arrows and
    // animals move (or get picked up).
    for (Collider* c : PhysicsScene::Of(world()).OverlapSphere(feet + glm::vec3(0, WALL_CHECK_HEIGHT, 0), WALL_CHECK_RADIUS))
        if (!c->isTrigger && !c->transform().IsChildOf(own) && !c->transform().IsChildOf(target.transform()) &&
            !c->GetComponentInParent<Rigidbody>())
            return true;
    return false;
}

// ---- routes round walls ------------------------------------------------------

bool Bot::PlanRoute(const glm::vec3& at, GameObject& target, bool bridging) {
    const glm::vec3 goal = target.transform().position();
    if (WayClear(at, target, bridging)) {
        ClearRoute();
        return true;
    }
    const bool planned = _routeTarget.get() == &target && _routeNext < _route.size() &&
                         glm::distance(goal, _routeTargetAt) < ROUTE_REPLAN_MOVE;
    if (!planned) {
        const auto cost = [&](glm::ivec2 cell) {
            const glm::vec3 feet{float(cell.x), at.y, float(cell.y)};
            if (Walled(feet, target)) return BotRoute::BLOCKED;
            if (GroundAt(feet)) return 1;
            return bridging ? ROUTE_BRIDGE_COST : BotRoute::OPEN;
        };
        std::optional<std::vector<glm::vec2>> way = BotRoute::Find(glm::vec2(at.x, at.z), glm::vec2(goal.x, goal.z),
                                                                   ROUTE_REACH, cost, ROUTE_BUDGET);
        if (!way) {
            ClearRoute();
            return false;
        }
        _route = std::move(*way);
        _routeNext = 0;
        _routeTarget = &target;
        _routeTargetAt = goal;
    }
    // Head for the farthest of the next few points that the straight way
    // reaches, so that the walk does not zigzag from cell to cell; never
    // past a corner to pass, which a straight way at a slant would cut.
    size_t last = std::min(_route.size(), _routeNext + ROUTE_LOOKAHEAD);
    for (size_t k = _routeNext; k < last; ++k)
        if (BotRoute::IsCorner(_route[k])) last = k + 1;
    for (size_t k = last; k-- > _routeNext + 1;) {
        if (WayClearTo(at, {_route[k].x, at.y, _route[k].y}, target, bridging)) {
            _routeNext = k;
            break;
        }
    }
    return true;
}

void Bot::ClearRoute() {
    _route.clear();
    _routeNext = 0;
    _routeTarget = nullptr;
}

glm::vec3 Bot::Heading(const glm::vec3& at, GameObject& target) {
    if (_routeTarget.get() != &target) return target.transform().position();
    const auto passed = [&](glm::vec2 point) {
        return glm::distance(glm::vec2(at.x, at.z), point) < (BotRoute::IsCorner(point) ? CORNER_ARRIVED : ARRIVED);
    };
    while (_routeNext < _route.size() && passed(_route[_routeNext])) ++_routeNext;
    if (_routeNext >= _route.size()) {
        ClearRoute();
        return target.transform().position();
    }
    return {_route[_routeNext].x, at.y, _route[_routeNext].y};
}

bool Bot::WalkableTo(const glm::vec3& from, const glm::vec3& to) const {
    return AlongTheWay(from, to, [this](const glm::vec3& feet) { return GroundAt(feet); });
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
    const bool bridging = CanBuild(*figure);
    std::erase_if(anvils, [&](GameObject* a) { return GaveUpOn(a); });
    std::vector<GameObject*> clear = anvils;
    std::erase_if(clear, [&](GameObject* a) { return !WayClear(at, *a, bridging); });
    GameObject* nearest = QVTool::GetClosestTransform(clear, at);
    // None in a straight line: the nearest that a way round reaches.
    std::sort(anvils.begin(), anvils.end(), [&](GameObject* a, GameObject* b) {
        return glm::distance(a->transform().position(), at) < glm::distance(b->transform().position(), at);
    });
    for (size_t k = 0; !nearest && k < anvils.size() && k < size_t(ROUTE_CANDIDATES); ++k)
        if (PlanRoute(at, *anvils[k], bridging)) nearest = anvils[k];
    if (nearest) {
        _target = nearest;
        _goal = "craft";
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
        Aim(&map->gameObject(), "center");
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
