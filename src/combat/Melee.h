#pragma once
// Shoves without a button: every physics step, once the character's melee
// interval (its meleeRate stat) has passed, a character standing right in
// front of it takes a blow that knocks it forward and up. On each character's
// root object, beside its Character.

#include "foundation/QVBehaviour.h"

namespace isle {

class Character;

class Melee : public QVBehaviour {
    ISLE_COMPONENT(Melee)
    static constexpr float REACH = 2;         // along the facing, from chest height
    static constexpr float RAY_HEIGHT = 1;    // above the character's origin
    // Around the feet: another figure this close below is being stood on
    // (two figures side by side keep their centres 0.7 apart).
    static constexpr float UNDERFOOT_RADIUS = 0.3f;
    // Rounding room for telling that no figure stands within reach at all.
    static constexpr float NEAR_SLACK = 0.05f;
    static constexpr float LIFT = 6;          // upward part of the push
    static constexpr float KNOCKBACK_DURATION = 0.5f;

    float force = 6;          // forward part of the push, before the knock force stat
    Ref<GameObject> fxHit;    // effect template cloned at the victim

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;

    // One blow on `victim`, whatever stands where.
    void Hit(Character& victim);
    double lastBlowTime() const { return _meleeTime; }

private:
    Character* FigureUnderfoot() const;
    Ref<Character> _character;
    double _meleeTime = 0;  // game time of the last blow
};

}  // namespace isle
