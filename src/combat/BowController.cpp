/*
 * Keeps a stock of arrows in reusable slots and turns a request to shoot into a cloned arrow. A
 * shot passes only while the bow is raised; it settles the kind, finds the template, clones it,
 * tells the listeners and only then takes one arrow from the stock. Listeners run in the middle of
 * this and may call back into the bow, so entries are looked up again after an event instead of
 * being held across it. The slot order decides which kind the fallback meets first.
 */
#include "combat/BowController.h"

#include <string>

#include "characters/Character.h"
#include "combat/Arrow.h"
#include "flow/DataManager.h"
#include "flow/GamePersistentData.h"
#include "gathering/ItemController.h"
#include "gathering/RoundMap.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

void BowController::VisitFields(FieldVisitor& v) {
    v("spawn", spawn);
    v("bowModel", bowModel);
}

void BowController::Awake() {
    QVBehaviour::Awake();
    _itemController = GetComponent<ItemController>();
    _anim = GetComponentInChildren<Animator>(true);
}

void BowController::Start() {
    DataManager* data = dataManager();
    if (data && data->GetLevel() >= LEVEL_WITH_STARTING_ARROWS) AddArrow(ArrowType::Wood, STARTING_ARROWS);
}

void BowController::LateUpdate() {
    // The bow is a tool without a model of its own in the catalogue: the
    // figure carries it, and shows it while the bow is the tool in hand.
    if (GameObject* model = bowModel.get()) {
        // Without an ItemController the bow counts as not in hand and its model is hidden.
        ItemController* items = _itemController.get();
        bool inHand = items && items->currentCategory() == ItemCategory::Bow;
        if (model->activeSelf() != inHand) model->SetActive(inHand);
    }
}

BowController::Entry* BowController::Find(ArrowType type) {
    for (auto& slot : _slots)
        if (slot && slot->type == type) return &*slot;
    return nullptr;
}

const BowController::Entry* BowController::Find(ArrowType type) const {
    for (const auto& slot : _slots)
        if (slot && slot->type == type) return &*slot;
    return nullptr;
}

void BowController::Remove(ArrowType type) {
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i] && _slots[i]->type == type) {
            // The slot is emptied, not erased, so the other kinds keep their places and the
            // indexes already in _freeSlots stay valid.
            _slots[i].reset();
            _freeSlots.push_back(i);
        }
}

void BowController::AddArrow(ArrowType arrowType, int count) {
    Entry* entry = Find(arrowType);
    if (!entry) {
        // With Wood, Stone and Gold in slots 0 to 2, spending Stone and then Wood leaves {1, 0}
        // here: a new Diamond takes slot 0 and comes first, and the next new kind takes slot 1.
        if (!_freeSlots.empty()) {
            size_t slot = _freeSlots.back();
            _freeSlots.pop_back();
            _slots[slot] = Entry{arrowType, 0};
            entry = &*_slots[slot];
        } else {
            // Growing the vector can move its elements, so an Entry pointer obtained before an
            // AddArrow call must not be used after it.
            entry = &*_slots.emplace_back(Entry{arrowType, 0});
        }
    }
    entry->count += count;
    OnUpdateArrow.Invoke(arrowType, entry->count);
}

bool BowController::HasArrow() const {
    for (const auto& slot : _slots)
        if (slot) return true;
    return false;
}

int BowController::ArrowCount() const {
    int sum = 0;
    for (const auto& slot : _slots)
        if (slot) sum += slot->count;
    return sum;
}

int BowController::GetArrow(ArrowType arrowType) const {
    const Entry* e = Find(arrowType);
    return e ? e->count : 0;
}

std::vector<std::pair<ArrowType, int32_t>> BowController::Stock() const {
    std::vector<std::pair<ArrowType, int32_t>> out;
    for (const auto& slot : _slots)
        if (slot) out.emplace_back(slot->type, slot->count);
    return out;
}

bool BowController::FindArrowInDic(ArrowType& arrowType) const {
    for (const auto& slot : _slots)
        if (slot && slot->count >= 1) {
            arrowType = slot->type;
            return true;
        }
    return false;
}

void BowController::SetIsActive(bool active) {
    if (active) {
        if (ItemController* items = _itemController.get()) items->SelectItem(ItemCategory::Bow);
        if (Animator* anim = _anim.get()) {
            // A shot trigger still pending is cleared first, so that it does not cut into the aim
            // being raised.
            anim->ResetTrigger("BowShot");
            anim->SetTrigger("Bow");
        }
    }
    _isActive = active;
}

void BowController::ThrowArrow() {
    if (!_isActive) return;
    // A local copy: the fallback below overwrites it, while CurrentArrowType keeps the HUD's
    // choice for the next shot.
    ArrowType kind = CurrentArrowType;
    if (!HasArrow()) {
        NoMoreArrows.Invoke();
        return;
    }
    if (!Find(kind)) {
        if (!FindArrowInDic(kind)) {
            NoMoreArrows.Invoke();
            return;
        }
        // Sent before the template is looked up, so listeners can hear of a fallback even when no
        // arrow follows.
        OnSelectArrow.Invoke(kind);
    }
    // Listeners may have changed the stock: look again.
    const Entry* entry = Find(kind);
    if (!entry || entry->count <= 0) {
        NoMoreArrows.Invoke();
        return;
    }
    GamePersistentData* data = GamePersistentData::Instance.get();
    const ArrowData* record = data ? data->Arrow(kind) : nullptr;
    GameObject* tpl = record ? record->template_.get() : nullptr;
    if (!tpl) {
        log::Error("Bow on '" + gameObject().name() + "': the arrow catalogue has no template for kind " +
                   std::to_string(int(kind)) + "; nothing is shot and the stock is kept");
        return;
    }
    // Position and rotation both come from `spawn`, or from the character itself when none is set.
    // The rotation matters because the arrow flies along its own facing.
    const Transform& from = spawn ? spawn->transform() : transform();
    GameObject* clone = world().Instantiate(*tpl, from.position(), from.rotation(), RoundMapObject(*this));
    Arrow* arrow = clone ? clone->GetComponent<Arrow>() : nullptr;
    if (!arrow) {
        log::Error("Bow on '" + gameObject().name() + "': arrow template " + std::to_string(int(kind)) +
                   " has no Arrow on its root; nothing is shot and the stock is kept");
        // The clone already stands in the world, so it has to be removed before giving up.
        if (clone) world().Destroy(clone);
        return;
    }
    // Shooter and multiplier are set before OnShoot, because listeners receive the arrow itself.
    // The Origin is also what keeps the arrow from hitting its own shooter.
    arrow->Origin = GetComponent<Character>();
    arrow->forceMultiplier = arrowForceMultiplier;
    // A multiplier of 2 and a force of 20 give a shake strength of 2 x 20 / 40 = 1.
    OnShoot.Invoke(arrowForceMultiplier * arrow->force / SHAKE_DIVISOR, *arrow);
    if (Entry* left = Find(kind)) {
        // When the last arrow goes, listeners are told 0 while the entry is still in its slot; the
        // removal follows.
        --left->count;
        OnUpdateArrow.Invoke(kind, left->count);
        // Looked up again: a listener may have restocked the kind meanwhile.
        if (const Entry* after = Find(kind); after && after->count <= 0) Remove(kind);
    }
    if (Animator* anim = _anim.get()) anim->SetTrigger("BowShot");
    if (Character* shooter = arrow->Origin.get()) EmitShot(*shooter, kind);
}

}  // namespace isle
