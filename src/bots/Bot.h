#pragma once
// A computer-controlled opponent: the component at the root of the bot
// template. It clones a figure as its child and drives it in three rhythms:
// a decision once a second (its strategy calls the action operations below),
// walking toward the target every physics step, and turning toward it every
// frame. Striking, pulling in pickups, building and shoves are the figure's
// own components' work: the bot only has to walk to the right place.

#include <memory>

#include <glm/glm.hpp>

#include "bots/BotBehaviour.h"
#include "bots/BotCombat.h"
#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class Rigidbody;
class Map;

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
    static constexpr float HOLE_PROBE_RADIUS = 0.25f;
    static constexpr float ARRIVED = 0.5f;         // flat distance at which walking stops
    static constexpr float BREAKABLE_SEARCH = 10;
    static constexpr float REACH = 1;              // how close a resource or anvil must be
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
    BotBehaviour* behaviour() const { return _behaviour.get(); }
    void SetTarget(GameObject* target) { _target = target; }
    GameObject* target() const { return _target.get(); }
    bool moving() const { return _move; }
    bool frozen() const { return _freeze; }
    bool hole() const { return _hole; }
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
    void FindBreakable();                           // gather at the nearest breakable
    void CollectResource(const glm::vec3& pos);     // walk until within reach of pos
    void FindAnvil();                               // craft at the nearest anvil
    void UseAnvil(const glm::vec3& pos);            // craft within reach, walk otherwise
    void MoveToCenter();                            // walk to the map's origin

    // Whether the cell one unit ahead of the figure's feet is empty; governs the next step's walk.
    void DetectHole();
    // The arrow kind and material crafted from these counts: the rarest material held.
    static std::pair<ArrowType, BlockType> ChooseArrow(int stone, int gold, int diam);

private:
    void Steer(Character& figure, Rigidbody& body);
    void Turn(Character& figure, float deltaTime);
    Map* CurrentMap() const;

    std::unique_ptr<BotBehaviour> _behaviour;
    std::shared_ptr<BotCombat> _combat = MakeBotCombat();
    Ref<Character> _character;
    Ref<Rigidbody> _rb;
    Ref<GameObject> _target;
    bool _move = false;
    bool _freeze = false;
    bool _hole = false;
    double _freezeUntil = 0;
};

}  // namespace isle
