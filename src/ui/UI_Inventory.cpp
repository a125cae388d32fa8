/*
 * Keeps the inventory bar's resource rows and arrow buttons in step with the stock passed to it.
 * UpdateInventory and UpdateArrow clone a widget when a kind first has stock, file it in a map
 * under its type, and discard it at zero. Taps and newly stocked kinds both go through
 * SetPlayerArrow, which sets the bow before marking the button. Entering the Home state empties
 * both maps.
 */
#include "ui/UI_Inventory.h"

#include <string>

#include "characters/Character.h"
#include "characters/Player.h"
#include "combat/BowController.h"
#include "flow/Game.h"
#include "flow/GamePersistentData.h"
#include "gathering/Inventory.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "ui/UI_Arrow.h"
#include "ui/UI_Item.h"

namespace isle {
namespace {

std::string Count(int n) { return "x" + std::to_string(n); }

// Null when the catalogue or the type's record is absent; the row is still made, with a null
// picture.
std::shared_ptr<const Image> BlockPicture(BlockType type) {
    GamePersistentData* data = GamePersistentData::Instance.get();
    const BlockData* record = data ? data->Block(type) : nullptr;
    return record ? record->sprite : nullptr;
}

std::shared_ptr<const Image> ArrowPicture(ArrowType type) {
    GamePersistentData* data = GamePersistentData::Instance.get();
    const ArrowData* record = data ? data->Arrow(type) : nullptr;
    return record ? record->sprite : nullptr;
}

// Destruction waits for the end of the frame; hidden now, a row that reached
// zero is never drawn reading x0.
void Discard(Component& part) {
    GameObject& o = part.gameObject();
    o.SetActive(false);
    o.world().Destroy(&o);
}

// A clone of `tpl` as the last child of `container`, with its part of type T.
template <class T>
T* CloneInto(World& world, const Ref<T>& tpl, const Ref<GameObject>& container, const char* what) {
    if (!tpl || !container) {
        log::Error(std::string("UI_Inventory: no ") + what + " template or container; nothing is shown");
        return nullptr;
    }
    GameObject* clone = world.Instantiate(tpl->gameObject(), container.get());
    T* part = clone ? clone->GetComponent<T>() : nullptr;
    // The clone already sits in the container, so one without its component is destroyed rather
    // than left there as a stray.
    if (clone && !part) {
        log::Error(std::string("UI_Inventory: the ") + what + " template lost its component when cloned");
        world.Destroy(clone);
    }
    return part;
}

}  // namespace

void UI_Inventory::VisitFields(FieldVisitor& v) {
    v("itemTemplate", itemTemplate);
    v("arrowTemplate", arrowTemplate);
    v("itemContainer", itemContainer);
    v("arrowContainer", arrowContainer);
    v("iArrow", iArrow);
    v("noArrows", noArrows);
}

void UI_Inventory::Awake() {
    QVBehaviour::Awake();
    if (Game* g = game())
        g->onStateChange().Add(this, [this](States state) {
            if (state == States::Home) Clear();
        });
}

void UI_Inventory::Clear() {
    for (auto& [type, row] : _items)
        if (row) Discard(*row);
    // Emptied at once: the discarded objects last until the frame's end, and an update before then
    // must clone a new row, not write to a hidden one.
    _items.clear();
    for (auto& [type, button] : _arrows)
        if (button) Discard(*button);
    _arrows.clear();
}

// Null both for a type with no entry and for an entry whose reference is empty, so callers treat
// the two alike and clone again.
UI_Item* UI_Inventory::Row(BlockType type) const {
    auto it = _items.find(type);
    return it == _items.end() ? nullptr : it->second.get();
}

UI_Arrow* UI_Inventory::ArrowButton(ArrowType type) const {
    auto it = _arrows.find(type);
    return it == _arrows.end() ? nullptr : it->second.get();
}

// Visits just the kinds the inventory lists; a row whose kind is not among them stays as it is. A
// kind going from 0 to 3 gets a new row reading x3, and at 0 that row is discarded.
void UI_Inventory::UpdateInventory(const Inventory& inventory) {
    for (const Resource* entry : inventory.ResourceDic()) {
        const BlockType type = entry->_BlockType();
        const int n = entry->Resources();
        UI_Item* row = Row(type);
        if (!row) {
            // A type held at zero has nothing to show: its row would only go again below.
            if (n <= 0) continue;
            row = CloneInto(world(), itemTemplate, itemContainer, "row");
            if (!row) continue;
            if (row->icon) row->icon->picture = BlockPicture(type);
            _items[type] = row;
        }
        if (row->text) row->text->SetText(Count(n));
        if (n <= 0) {
            Discard(*row);
            // The loop walks the inventory's entries, not _items, so erasing here does not disturb
            // it.
            _items.erase(type);
        }
    }
}

BowController* UI_Inventory::PlayerBow() {
    Player* player = PLAYER.get();
    Character* figure = player ? player->_Character() : nullptr;
    return figure ? figure->_BowController.get() : nullptr;
}

// The button and the large icon change even when there is no bow to set.
void UI_Inventory::SetPlayerArrow(ArrowType arrowType) {
    if (BowController* bow = PlayerBow()) bow->CurrentArrowType = arrowType;
    SelectArrow(arrowType);
}

// A count going from 0 to 5 clones a button, selects that kind and writes x5. Going from 5 to 4
// only rewrites the text, so the player's choice of another kind is kept.
void UI_Inventory::UpdateArrow(ArrowType arrowType, int count) {
    if (count > 0 && !ArrowButton(arrowType)) {
        if (UI_Arrow* button = CloneInto(world(), arrowTemplate, arrowContainer, "arrow button")) {
            if (button->icon) button->icon->picture = ArrowPicture(arrowType);
            // Bound to the button: it goes silent with it. The tap acts on
            // whichever figure is the player's at that moment.
            if (button->button)
                button->button->onClick.Add(button, [this, arrowType] { SetPlayerArrow(arrowType); });
            // Stored before the selection below, because SelectArrow walks _arrows and would miss
            // the new button, leaving it tappable.
            _arrows[arrowType] = button;
            // A kind that comes (back) into stock is the one shot next.
            SetPlayerArrow(arrowType);
        }
    }
    UI_Arrow* button = ArrowButton(arrowType);
    if (!button) return;
    if (button->text) button->text->SetText(Count(count));
    if (count <= 0) {
        // Only the button goes; the bow's CurrentArrowType and the iArrow picture are not touched
        // here.
        Discard(*button);
        _arrows.erase(arrowType);
    }
}

void UI_Inventory::SelectArrow(ArrowType arrowType) {
    // The chosen kind's button stops taking taps and the others accept them again. A type without
    // a button leaves all of them tappable.
    for (auto& [type, arrow] : _arrows)
        if (arrow && arrow->button) arrow->button->interactable = type != arrowType;
    if (iArrow) iArrow->picture = ArrowPicture(arrowType);
}

// Changes the picture alone: the buttons and the bow's arrow type stay, and the next SelectArrow
// replaces the picture.
void UI_Inventory::NoMoreArrows() {
    if (iArrow) iArrow->picture = noArrows;
}

}  // namespace isle
