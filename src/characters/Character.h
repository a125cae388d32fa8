#pragma once
// The fighter on every figure, the player's and the bots': its stats, its
// knockbacks, the ground test, the fall that ends it, and its place in the
// round's list of characters. Nobody has hit points: a character dies only by
// falling below the death height.

#include <string>

#include "flow/RoundEvents.h"
#include "foundation/QVBehaviour.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/core/Event.h"

namespace isle {

class Collider;
class Animator;
class ParticleSystem;
class UiText;
class Inventory;
class ItemController;
class BuildController;
class BreakBehaviour;
class BowController;
class Arrow;
class UI_Score;

class Character final : public QVBehaviour {
    ISLE_COMPONENT(Character)
    static constexpr float DEATH_HEIGHT = -50;
    // The ground test: a small sphere around the feet (the figure's origin),
    // reaching 0.1 below them, that counts only solid colliders other than
    // the figure's own. A sphere hung a unit below the feet read "on the
    // ground" up to 1.4 m up, so a figure dropped onto the island was steered
    // as if standing and hung in the air; trigger volumes are nothing to
    // stand on either.
    static constexpr float GROUND_PROBE_RADIUS = 0.3f;
    static constexpr float GROUND_PROBE_HEIGHT = 0.2f;
    static constexpr float PUSH_MEMORY = 3;
    static constexpr int NAME_TRIES = 20;

    // Stats the figure's template may set.
    float speed = 4;
    float knockForce = 1;
    float knockResistance = 1;
    float breakDamages = 1;
    float breakRate = 0.5f;
    float meleeRate = 1;
    float followingArrows = 0;
    // The parts of the figure painted with this colour take a bot's colour.
    glm::vec4 playerColor{1, 1, 1, 1};

    std::string pseudo;
    Ref<Rigidbody> rb;
    Ref<Animator> Anim;
    Ref<ParticleSystem> _fxWalk;  // walking dust
    Ref<UiText> tName;            // the name shown above the figure
    Ref<UI_Score> Score;          // the "+1 Kill" pop-up below the figure, found at creation
    // The last character whose arrow hit this one; credited if this one falls.
    Ref<Character> LastHit;
    // The sibling components that gather and build, found at creation.
    Ref<Inventory> _Inventory;
    Ref<ItemController> _itemController;
    Ref<BuildController> _BuildController;
    Ref<BreakBehaviour> _BreakBehaviour;
    Ref<BowController> _BowController;
    bool OnGround = false;
    bool IsDead = false;

    Event<Collider&> OnEnter;
    Event<Collider&> OnExit;
    Event<float> OnKnockback;
    Event<> OnDie;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override { OnEnter.Invoke(other); }
    void OnTriggerExit(Collider& other) override { OnExit.Invoke(other); }

    // Pushes the figure: its linear velocity is cancelled first, and the force
    // is divided by knockResistance.
    void Knockback(const glm::vec3& force, float duration, ForceMode forceMode = ForceMode::Impulse);
    void Hit(Character* character) { LastHit = character; }
    // Notes what pushed the figure (and who, for shoves and arrows) and
    // writes the `hit` line; its fall is blamed on the last push that came
    // no more than PUSH_MEMORY seconds before it left the ground.
    void RecordPush(PushCause cause, Character* by);
    // Picks the figure's name now if it has none yet (a bot's pseudonym), so
    // that the round's first lines can name it before the figure starts.
    void EnsureName();
    // Game time since the last push of any kind (a very large number if none).
    double SecondsSincePush() const;
    // Repaints the figure's parts whose colour is playerColor.
    void ChangeColor(const glm::vec4& newColor);
    void Die();
    // Makes one of this character's arrows home at its followingArrows rate
    // and shows the arrow's trail.
    void FollowArrow(Arrow& arw);

    // Animation and dust; the figure's animator drives the look.
    void Walk();
    void StopWalk();
    void Idle();
    void Mine();
    void Melee() { Mine(); }
    // Building hides the held tool; `build` also switches the build controller.
    void Build(bool build);
    bool walking() const { return _walking; }
    // Whether the bow is raised (the player holds the aim stick, a bot attacks).
    bool BowIsActive() const;

private:
    void LeaveRound();
    void ReportFall();
    bool NameTaken() const;
    bool _walking = false;
    // The last push: its cause, the pusher's name and strategy, and when.
    PushCause _pushCause = PushCause::None;
    std::string _pushedBy, _pushedByStrategy;
    double _pushTime = -1e9;
    double _groundTime = 0;  // the last physics step that found ground underfoot
};

}  // namespace isle
