/*
 * Maps each category to a tool type and keeps at most one model for the selected category.
 * SelectItem is the central path: it destroys the old model, has CreateItem build the next one,
 * then copies damage and rate from the catalogue to the BreakBehaviour. SetItem only edits the map
 * unless it touches the tool in hand, when it goes through SelectItem too.
 */
#include "gathering/ItemController.h"

#include <string>

#include "flow/GamePersistentData.h"
#include "gathering/BreakBehaviour.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {
namespace {

ItemType BasicType(ItemCategory category) {
    switch (category) {
        case ItemCategory::Pickaxe: return ItemType::Pickaxe;
        case ItemCategory::Bow: return ItemType::Bow;
        case ItemCategory::Axe: break;
    }
    // Axe leaves the switch to share this return with any value outside the enum.
    return ItemType::Axe;
}

}  // namespace

void ItemController::VisitFields(FieldVisitor& v) {
    v("itemPivot", _itemPivot);
    v("fxUpgrade", _fxUpgrade);
}

std::optional<ItemType> ItemController::currentItem() const {
    if (!_current) return std::nullopt;
    // at() finds an entry because SelectItem creates it before setting _current, and entries are
    // not erased.
    return _itemDic.at(*_current).itemType;
}

void ItemController::Start() {
    // With nothing selected yet, SetItem only stores the type, so these three calls build no
    // model.
    SetItem(ItemCategory::Pickaxe, ItemType::Pickaxe);
    SetItem(ItemCategory::Axe, ItemType::Axe);
    SetItem(ItemCategory::Bow, ItemType::Bow);
    SelectItem(ItemCategory::Axe);
}

ItemType ItemController::GetItem(ItemCategory category) const {
    auto it = _itemDic.find(category);
    if (it != _itemDic.end()) return it->second.itemType;
    log::Error("ItemController on '" + gameObject().name() + "': no tool in category " +
               std::to_string(int(category)) + " yet; answering with the basic one");
    return BasicType(category);
}

void ItemController::SetItem(ItemCategory category, ItemType itemType) {
    _itemDic[category].itemType = itemType;
    if (!_current) return;
    GamePersistentData* data = GamePersistentData::Instance.get();
    // The entry is already updated here, so this reads the new tool's record if the category in
    // hand changed. With an axe held, setting the pickaxe reads the axe's record and leaves the
    // hand alone.
    const ItemData* held = data ? data->Item(_itemDic[*_current].itemType) : nullptr;
    if (held && held->itemCategory == category) SelectItem(category);
}

void ItemController::SelectItem(ItemCategory category) {
    if (GameObject* old = _itemInstance.get()) world().Destroy(old);
    // Cleared here because CreateItem can return without making a model.
    _itemInstance = nullptr;
    HeldItem& entry = _itemDic[category];
    CreateItem(category, entry.itemType);
    // Set after CreateItem, so listeners of OnCreateItem still read the previous category.
    _current = category;
    EnableItem(true);
    GamePersistentData* data = GamePersistentData::Instance.get();
    const ItemData* record = data ? data->Item(entry.itemType) : nullptr;
    BreakBehaviour* strikes = GetComponent<BreakBehaviour>();
    if (!record || !strikes) return;
    strikes->damage = record->damage;
    // Dividing the default rate, not the current one, keeps repeated selections from compounding:
    // a default of 0.6 at speed 2 gives 0.3 each time.
    if (record->speed > 0)
        strikes->breakRate = strikes->defaultBreakRate / record->speed;
    else
        log::Error("Item catalogue: tool " + std::to_string(int(entry.itemType)) +
                   " has a speed of 0 or less; the strike rate is left as it was");
}

void ItemController::CreateItem(ItemCategory, ItemType itemType) {
    GamePersistentData* data = GamePersistentData::Instance.get();
    const ItemData* record = data ? data->Item(itemType) : nullptr;
    GameObject* tpl = record ? record->template_.get() : nullptr;
    GameObject* pivot = _itemPivot.get();
    if (!tpl || !pivot) return;  // nothing to show: a tool without a model, or a figure without a hand
    GameObject* model =
        world().Instantiate(*tpl, pivot->transform().position(), pivot->transform().rotation(), pivot);
    if (!model) return;
    _itemInstance = model;
    OnCreateItem.Invoke(*model);
}

void ItemController::EnableItem(bool enable) {
    if (GameObject* model = _itemInstance.get()) model->SetActive(enable);
}

void ItemController::ResetItem(ItemCategory category) { SetItem(category, BasicType(category)); }

void ItemController::UpgradeItemFX() {
    GameObject* pivot = _itemPivot.get();
    if (!_fxUpgrade || !pivot) return;
    if (GameObject* fx = world().Instantiate(*_fxUpgrade, pivot))
        fx->transform().SetLocalPosition({0, 1, 0});
}

}  // namespace isle
