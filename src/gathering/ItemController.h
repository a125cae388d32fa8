#pragma once
// The character's tools, one per category (axe, pickaxe, bow), and the one in
// hand: its model hangs from the hand pivot, and selecting it sets the
// strike's damage and rate on the BreakBehaviour beside this component from
// the tool's catalogue record.

#include <map>
#include <optional>

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/Event.h"

namespace isle {

struct HeldItem {
    ItemType itemType = ItemType::Axe;
};

class ItemController : public QVBehaviour {
    ISLE_COMPONENT(ItemController)

    Ref<GameObject> _itemPivot;  // the hand: held models are its children
    Ref<GameObject> _fxUpgrade;  // effect template shown by UpgradeItemFX

    // Raised with each new held model.
    Event<GameObject&> OnCreateItem;

    GameObject* ItemInstance() const { return _itemInstance.get(); }
    // The selected category, none before the first selection.
    std::optional<ItemCategory> currentCategory() const { return _current; }
    std::optional<ItemType> currentItem() const;

    void VisitFields(FieldVisitor& v) override;
    // Gives the character its basic tools and puts the axe in hand.
    void Start() override;

    // Precondition: the category has an entry (logged, and the basic type returned, otherwise).
    ItemType GetItem(ItemCategory category) const;
    // Creates or changes the category's entry; a change to the tool in hand
    // replaces the held model at once.
    void SetItem(ItemCategory category, ItemType itemType);
    void SelectItem(ItemCategory category);
    void CreateItem(ItemCategory category, ItemType itemType);
    // Shows or hides the held model (hidden while building).
    void EnableItem(bool enable);
    void ResetItem(ItemCategory category);
    void UpgradeItemFX();

private:
    std::map<ItemCategory, HeldItem> _itemDic;
    std::optional<ItemCategory> _current;
    Ref<GameObject> _itemInstance;
};

}  // namespace isle
