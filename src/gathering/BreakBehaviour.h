#pragma once
// Striking: every frame while enabled, the first breakable within reach of
// the break point (in front of the character) takes a blow, at most one every
// `breakRate` seconds. The tool in hand follows the breakable's kind (axe or
// pickaxe); the tool controller then sets `damage` and `breakRate` from the
// tool's catalogue record. On the character's root object, beside its
// ItemController.

#include <map>
#include <vector>

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/Event.h"

namespace isle {

class Character;
class Collider;
class ItemController;

// One tool kind's strike effect.
struct BreakItem {
    BreakType breakType = BreakType::Axe;
    Ref<GameObject> fxBreak;  // effect template cloned at every strike with this kind
    void VisitFields(FieldVisitor& v);
};

class BreakBehaviour : public QVBehaviour {
    ISLE_COMPONENT(BreakBehaviour)
    static constexpr float REACH = 0.5f;

    float breakRate = 0.5f;         // seconds between strikes, at least
    float damage = 1;               // one strike, before the multiplier
    float defaultBreakRate = 0.5f;  // the rate the tools' speeds divide
    float damageMultiplier = 1;
    int BreakPickupCount = 1;       // pickups per spawn given to each struck breakable
    Ref<GameObject> _breakPoint;
    Ref<GameObject> _fxHit;         // effect template cloned at every strike
    std::vector<BreakItem> _items;  // one per BreakType; an Axe entry is required
    double _breakTime = 0;          // game time of the last strike

    // Raised after every strike.
    Event<> OnBreak;

    BreakType currentBreakType() const { return _currentItem.breakType; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    const BreakItem* Find(BreakType type) const;
    // Tagged breakable and not kept for another figure.
    bool MayStrike(Collider& c) const;
    void Strike(Collider& c, const glm::vec3& point, double now);
    std::map<BreakType, BreakItem> _itemDic;
    BreakItem _currentItem;
    Ref<ItemController> _itemController;
    Ref<Character> _striker;  // the figure on the same object, whose blows these are
};

}  // namespace isle
