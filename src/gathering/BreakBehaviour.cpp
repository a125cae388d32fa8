#include "gathering/BreakBehaviour.h"

#include <string>

#include "characters/Character.h"
#include "gathering/Breakable.h"
#include "gathering/ItemController.h"
#include "gathering/RoundMap.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

void BreakItem::VisitFields(FieldVisitor& v) {
    v("breakType", breakType);
    v("fxBreak", fxBreak);
}

void BreakBehaviour::VisitFields(FieldVisitor& v) {
    v("breakRate", breakRate);
    v("damage", damage);
    v("damageMultiplier", damageMultiplier);
    v("breakPickupCount", BreakPickupCount);
    v("breakPoint", _breakPoint);
    v("fxHit", _fxHit);
    v("items", _items);
}

void BreakBehaviour::Awake() {
    QVBehaviour::Awake();
    defaultBreakRate = breakRate;
    _itemController = GetComponent<ItemController>();
    _striker = GetComponent<Character>();
}

void BreakBehaviour::Start() {
    for (const BreakItem& item : _items) _itemDic.emplace(item.breakType, item);
    if (const BreakItem* axe = Find(BreakType::Axe))
        _currentItem = *axe;
    else
        log::Error("BreakBehaviour on '" + gameObject().name() + "': items has no Axe entry; strikes show no tool effect");
}

const BreakItem* BreakBehaviour::Find(BreakType type) const {
    auto it = _itemDic.find(type);
    return it == _itemDic.end() ? nullptr : &it->second;
}

bool BreakBehaviour::MayStrike(Collider& c) const {
    if (!c.gameObject().CompareTag(Breakable::TAG)) return false;
    // Kept for someone else: not struck, and the strike goes to whatever else is in reach.
    const Breakable* kept = c.GetComponent<Breakable>();
    return !kept || kept->MayBeBrokenBy(_striker.get());
}

void BreakBehaviour::Update() {
    const glm::vec3 point = _breakPoint ? _breakPoint->transform().position() : transform().position();
    const double now = time().time;
    // Between strikes nothing in reach could be struck: no need to look.
    if (now - _breakTime < breakRate) return;
    PhysicsScene& physics = PhysicsScene::Of(world());
    bool struck = false;
    uint64_t struckOrder = 0;
    if (breakRate > 0) {
        // A strike starts a wait, so only the first strikeable collider in
        // reach (in the order the overlap lists them) can be struck.
        Collider* first = physics.FirstOverlap(point, REACH, [this](Collider& c) { return MayStrike(c); });
        if (!first) return;
        struckOrder = physics.backend().CreationOrder(first->handle());
        Strike(*first, point, now);
        if (now - _breakTime < breakRate) return;
        struck = true;
    }
    // No wait between strikes (a zero rate, or the tool taken up for the
    // strike made it one): everything strikeable in reach is struck.
    for (Collider* c : physics.OverlapSphere(point, REACH)) {
        if (struck && physics.backend().CreationOrder(c->handle()) <= struckOrder) continue;
        if (now - _breakTime < breakRate) continue;  // struck one already
        if (MayStrike(*c)) Strike(*c, point, now);
    }
}

void BreakBehaviour::Strike(Collider& c, const glm::vec3& point, double now) {
    // The timer restarts before the breakable is looked up: a tagged
    // collider without one (a built block) still uses up the strike.
    _breakTime = now;
    Breakable* target = c.GetComponent<Breakable>();
    if (!target) return;
    if (target->GetBreakType() != _currentItem.breakType) {
        if (ItemController* items = _itemController.get())
            items->SelectItem(target->GetBreakType() == BreakType::Pickaxe ? ItemCategory::Pickaxe
                                                                            : ItemCategory::Axe);
        if (const BreakItem* item = Find(target->GetBreakType())) {
            _currentItem = *item;
        } else {
            log::Error("BreakBehaviour on '" + gameObject().name() + "': items has no entry for break type " +
                       std::to_string(int(target->GetBreakType())));
            _currentItem.breakType = target->GetBreakType();
            _currentItem.fxBreak = nullptr;
        }
    }
    target->PickupCount = BreakPickupCount;
    target->Damage(damage * damageMultiplier);
    GameObject* parent = RoundMapObject(*this);
    for (GameObject* fx : {_fxHit.get(), _currentItem.fxBreak.get()})
        if (fx) world().Instantiate(*fx, point, glm::quat(1, 0, 0, 0), parent);
    OnBreak.Invoke();
}

}  // namespace isle
