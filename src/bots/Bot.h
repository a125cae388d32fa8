#pragma once
// A computer-controlled opponent: the component at the root of the bot
// template. It clones a figure as its child and drives it in three rhythms:
// a decision once a second (its strategy calls the action operations below),
// walking toward the target every physics step, and turning toward it every
// frame. Striking, pulling in pickups, building and shoves are the figure's
// own components' work: the bot only has to walk to the right place.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "bots/BotBehaviour.h"
#include "bots/BotCombat.h"
#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class Rigidbody;
class Map;
class Breakable;
class Melee;

struct BotData {
    float attackRange = 30;      // an enemy this far or farther is neither shot at nor chased
    float shootArrowRange = 10;  // arrows leave only at targets closer than this
    float shootArrowRate = 2;    // kept for content; a bot shoots at most once per decision
    void VisitFields(FieldVisitor& v) {
        v("attackRange", attackRange);
        v("shootArrowRange", shootArrowRange);
        v("shootArrowRate", shootArrowRate);
    }
};

class Bot : public QVBehaviour {
    ISLE_COMPONENT(Bot)
    static constexpr float DECISION_INTERVAL = 1;  // seconds of game time
    // Thin, so that a bot walking along a one-block bridge at a slant sees
    // the bridge's side before its centre is over the water.
    static constexpr float HOLE_PROBE_RADIUS = 0.1f;
    static constexpr float ARRIVED = 0.5f;         // flat distance at which walking stops
    // A corner passed between two blocks that touch only there is reached
    // this close before the walk turns on: the turn taken earlier heads
    // over the sea.
    static constexpr float CORNER_ARRIVED = 0.1f;
    static constexpr float BREAKABLE_SEARCH = 10;
    static constexpr float WIDE_SEARCH = 20;       // when nothing lies within BREAKABLE_SEARCH
    // How close (centre to centre) a resource or anvil must be. A figure of
    // radius 0.35 meets a unit cell's corner 1.06 from its centre, and an ore
    // block stands half a unit above the feet: at 1 a bot could walk into a
    // block for ever without counting as there.
    static constexpr float REACH = 1.25f;
    // A bot that wants to walk but has moved less than STALL_DISTANCE in
    // STALL_TIME with its stock unchanged (a gap it cannot bridge, a wall, a
    // crown), or that stands by its goal for IDLE_TIME gaining nothing (a
    // block it stands on, a recipe it cannot pay), gives up on that target
    // for GIVE_UP_TIME, so that its strategy picks another.
    static constexpr float STALL_TIME = 3;
    static constexpr float STALL_DISTANCE = 0.75f;
    static constexpr float GIVE_UP_TIME = 12;
    static constexpr float IDLE_TIME = 6;
    // The middle is a wait by design, but one with a full stock never ends:
    // after this long there the bot goes gathering again.
    static constexpr float CENTRE_WAIT = 15;
    static constexpr float WALK_CHECK_STEP = 0.5f;
    static constexpr float DETOUR_DEGREES = 45;
    static constexpr float WALL_CHECK_HEIGHT = 0.6f;  // above the feet: what a figure cannot step over
    // The figure's own radius: a way that passes a corner closer than this
    // ends pressed against it.
    static constexpr float WALL_CHECK_RADIUS = 0.35f;
    // Routes round walls: how many cells one search may look at, what a cell
    // that must be built costs against plain ground, how many of the nearest
    // walled-off resources are tried, and how near a route's end must come.
    static constexpr int ROUTE_BUDGET = 900;
    static constexpr int ROUTE_BRIDGE_COST = 4;
    static constexpr int ROUTE_CANDIDATES = 3;
    static constexpr float ROUTE_REACH = 1.5f;
    static constexpr float ROUTE_REPLAN_MOVE = 2;  // a target that moved this far is planned for afresh
    static constexpr int ROUTE_LOOKAHEAD = 8;      // route points tried for a straight way on
    static constexpr float UNDERFOOT_DROP = 0.1f;
    // A drop onto something this deep or less (off a rock, a mesa) is a jump
    // down, not a hole: only the sea has nothing under it.
    static constexpr float STEP_DOWN = 3.5f;
    static constexpr float TRAIL_SPACING = 2;
    static constexpr size_t TRAIL_LENGTH = 24;
    static constexpr float RETREAT_AT_LEAST = 1.5f;
    static constexpr float UNDERFOOT_DEPTH = 0.15f;
    static constexpr float UNDERFOOT_RADIUS = 0.1f;
    static constexpr float EDGE_RECOVERY = 0.5f;   // how far from the feet it looks for ground to step back onto
    static constexpr float STEP_BACK_PINNED = 0.001f;  // a step back that moved less than this met a wall
    // A flight this long after a push is the push's; later it is a stumble.
    static constexpr float STUMBLE_AFTER_PUSH = 2;
    // Blow after blow on the figure it goes for, each within BLOW_STREAK_GAP
    // of the last, and that figure still standing (on wide ground, shoving
    // back, between the bot and an anvil): a shoving match that may never
    // end. After FRUITLESS_BLOWS the bot lets that figure be for GIVE_UP_TIME.
    static constexpr int FRUITLESS_BLOWS = 10;
    static constexpr float BLOW_STREAK_GAP = 6;
    static constexpr float BLOW_SEEN_WITHIN = 0.05f;  // a push this recent is the blow just seen
    static constexpr float ATTACK_CLOSE_IN = 10;   // the bow walks in until this close
    static constexpr float AIM_COSINE = 0.8f;      // about 36.9 degrees either side of the facing
    static constexpr float TURN_RATE = 10;         // per second: 95% of a turn in 0.3 s
    static constexpr int STARTING_WOOD = 10;       // from level 2 on

    BotData data;
    glm::vec4 botColor{0.85f, 0.2f, 0.2f, 1};
    // Marks the strategies set at each of their decisions.
    bool isChallenger = false;
    bool isCamper = false;
    Ref<GameObject> debugTarget;  // the target as of the last frame, for inspection

    void VisitFields(FieldVisitor& v) override {
        v("data", data);
        v("botColor", botColor);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    Character* _Character() const { return _character.get(); }
    // Takes ownership of the strategy and makes this bot its owner.
    void SetBehaviour(std::unique_ptr<BotBehaviour> behaviour);
    // The same, once the decision under way has ended: for a strategy that
    // hands its own place on, which SetBehaviour would destroy mid-decision.
    void SetBehaviourAfterDecision(std::unique_ptr<BotBehaviour> behaviour) { _nextBehaviour = std::move(behaviour); }
    BotBehaviour* behaviour() const { return _behaviour.get(); }
    void SetTarget(GameObject* target) { _target = target; }
    GameObject* target() const { return _target.get(); }
    bool moving() const { return _move; }
    bool frozen() const { return _freeze; }
    // Whether the cell one unit ahead of the figure's feet was empty when it
    // last walked: what stops the walk at an edge.
    bool hole() const { return _hole; }
    // What the last action chose: "melee", "chase", "shoot", "gather", "craft", "center",
    // "retreat" (back the way it came, stranded), or "none".
    const char* goal() const { return _goal; }
    // Whether the bot has given up on reaching this object for now.
    bool GaveUpOn(const GameObject* target) const;
    BotCombat& combat() const { return *_combat; }
    void SetCombat(std::shared_ptr<BotCombat> combat);

    // One decision: the strategy's; nothing happens without one.
    void UpdateBrain();

    // The action operations the strategies call. `dist` is the distance
    // between the two figures as the caller measured it.
    void Melee(Character& enemy);                   // walk into the enemy
    void MoveToEnemy(Character& enemy, float dist);  // walk toward it, within attackRange
    void ShootEnemy(Character& enemy, float dist);   // bow at it, within attackRange, with arrows
    void Attack(const glm::vec3& target);           // bow raised, close in, release when aimed
    // Gather at the nearest breakable. One that gives any of `wanted` comes
    // first, within the wide search, however near something else lies.
    void FindBreakable(const std::vector<BlockType>& wanted = {});
    void CollectResource(const glm::vec3& pos);     // walk until within reach of pos
    void FindAnvil();                               // craft at the nearest anvil
    void UseAnvil(const glm::vec3& pos);            // craft within reach, walk otherwise
    void MoveToCenter();                            // walk to the map's origin

    // Whether the figure holds Wood or Stone, which its builder lays across gaps.
    static bool CanBuild(const Character& figure);
    // Stranded: with nothing to bridge with, no walk on ground from where the
    // figure stands comes within `reach` of `goal` or to anything it may
    // gather. A search that runs out of budget before it has seen all that
    // ground does not count as stranded.
    bool CutOff(const glm::vec3& goal, float reach);
    // The arrow kind and material crafted from these counts: the rarest material held.
    static std::pair<ArrowType, BlockType> ChooseArrow(int stone, int gold, int diam);

private:
    void Steer(Character& figure, Rigidbody& body);
    void WatchProgress(Character& figure);
    void WatchBlows(Character& figure);
    // Changes whenever the figure's resources or arrows do.
    int StockSignature(Character& figure) const;
    // A way round a gap: the walking direction turned DETOUR_DEGREES toward
    // ground, if there is any (a bridge that bends, a shore at a slant).
    std::optional<glm::vec3> Detour(Character& figure, glm::vec3 ahead);
    // Sets the target and the goal's kind; a target given up on is swapped
    // for gathering somewhere reachable.
    // Returns whether the target was taken as asked.
    bool Aim(GameObject* target, const char* goal);
    void GatherInstead();
    // The nearest breakable the bot can walk (or, with blocks, bridge) to,
    // straight or round what stands in the way; the route found is kept.
    // Only those that give any of `wanted` count, unless it is empty.
    Breakable* NearestBreakable(const glm::vec3& at, float range, const std::vector<BlockType>& wanted = {});
    // For a bot that cannot bridge: the breakable within range that the
    // shortest walk on ground reaches, however it winds (back along the
    // bridge it came out on, round a bay); the route found is kept.
    Breakable* NearestByWalking(const glm::vec3& at, float range, const std::vector<BlockType>& wanted = {});
    // The three searches of gathering, nearest first: within BREAKABLE_SEARCH,
    // within WIDE_SEARCH, and by walking for a bot that cannot bridge.
    Breakable* NearestToGather(const glm::vec3& at, const std::vector<BlockType>& wanted);
    // Any breakable within range that the straight way reaches on ground,
    // walls or not: a last resort for a bot that cannot even go back.
    Breakable* NearestWalkable(const glm::vec3& at, float range) const;
    // Plans a way round the walls to `target` when the straight way is not
    // clear; false (and no route) when there is none. A route already planned
    // for the same target is kept while the target stays put.
    bool PlanRoute(const glm::vec3& at, GameObject& target, bool bridging);
    void ClearRoute();
    // Where the walk heads now: the next route point, or the target itself.
    glm::vec3 Heading(const glm::vec3& at, GameObject& target);
    bool GroundAt(const glm::vec3& spot) const;
    // Whether the cell one unit ahead of the figure's feet, toward `heading`
    // (where the walk goes now), is empty.
    bool HoleAhead(const Character& figure, const glm::vec3& heading) const;
    bool Retreat();
    // Whether the straight way there has ground all along (sampled at the feet).
    bool WalkableTo(const glm::vec3& from, const glm::vec3& to) const;
    bool WayClear(const glm::vec3& from, const GameObject& target, bool bridging) const;
    bool WayClearTo(const glm::vec3& from, const glm::vec3& to, const GameObject& target, bool bridging) const;
    // Something fixed that a figure cannot pass stands at these feet (the
    // target and the bot's own figure aside).
    bool Walled(const glm::vec3& feet, const GameObject& target) const;
    static bool AlongTheWay(const glm::vec3& from, const glm::vec3& to,
                            const std::function<bool(const glm::vec3&)>& probe);
    void Turn(Character& figure, float deltaTime);
    Map* CurrentMap() const;

    std::unique_ptr<BotBehaviour> _behaviour;
    std::unique_ptr<BotBehaviour> _nextBehaviour;  // takes over when the decision under way ends
    std::shared_ptr<BotCombat> _combat = MakeBotCombat();
    Ref<Character> _character;
    Ref<Rigidbody> _rb;
    Ref<GameObject> _target;
    bool _move = false;
    bool _freeze = false;
    bool _hole = false;
    double _freezeUntil = 0;
    const char* _goal = "none";
    int _detourSide = 1;  // +1 turns left of the way ahead, -1 right
    std::optional<glm::vec3> _steppedBackFrom;  // where the last step back onto ground began, while they go on
    std::vector<glm::vec3> _trail;  // where it walked, oldest first, TRAIL_SPACING apart
    Ref<GameObject> _waypoint;      // the spot a retreat walks to
    // The way round the walls to _routeTarget, as cell centres, walked from
    // _routeNext on; empty when the straight way is clear.
    std::vector<glm::vec2> _route;
    size_t _routeNext = 0;
    Ref<GameObject> _routeTarget;
    glm::vec3 _routeTargetAt{0};
    // Progress watch: where the bot stood when it last made headway, and when.
    glm::vec3 _progressFrom{0};
    double _progressTime = 0;
    int _progressStock = 0;
    struct GivenUp {
        Ref<GameObject> target;
        double until;
    };
    std::vector<GivenUp> _givenUp;
    // The figure's blows: when the last one seen landed, the figure it went
    // for, and how many in a row landed on that one.
    double _lastBlowSeen = 0;
    Ref<GameObject> _struck;
    int _blowsOnStruck = 0;
    Ref<isle::Melee> _melee;  // the figure's
};

}  // namespace isle
