#pragma once
// The fighter on every figure, the player's and the bots': its stats, its
// knockbacks, the ground test, the fall that ends it, and its place in the
// round's list of characters. Nobody has hit points: a character dies only by
// falling below the death height.

#include <string>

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

class Character : public QVBehaviour {
    ISLE_COMPONENT(Character)
    static constexpr float DEATH_HEIGHT = -50;
    static constexpr float GROUND_PROBE_RADIUS = 0.4f;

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
    bool _walking = false;
};

}  // namespace isle
