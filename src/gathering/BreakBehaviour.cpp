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

void BreakBehaviour::Update() {
    const glm::vec3 point = _breakPoint ? _breakPoint->transform().position() : transform().position();
    const double now = time().time;
    // Between strikes nothing in reach could be struck: no need to look.
    if (now - _breakTime < breakRate) return;
    for (Collider* c : PhysicsScene::Of(world()).OverlapSphere(point, REACH)) {
        if (!c->gameObject().CompareTag(Breakable::TAG)) continue;
        if (now - _breakTime < breakRate) continue;  // struck one already
        // Kept for someone else: not struck, and the strike goes to whatever else is in reach.
        if (const Breakable* kept = c->GetComponent<Breakable>(); kept && !kept->MayBeBrokenBy(_striker.get()))
            continue;
        // The timer restarts before the breakable is looked up: a tagged
        // collider without one (a built block) still uses up the strike.
        _breakTime = now;
        Breakable* target = c->GetComponent<Breakable>();
        if (!target) continue;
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
}

}  // namespace isle
