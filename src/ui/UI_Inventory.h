#pragma once
// The player's stock during a round: one row per block type held, one button
// per arrow kind in the bow (tapping one makes it the kind the next shot
// uses) and a large picture of the selected kind. It only follows the events
// that Player forwards from its current figure; it never polls. It empties
// itself whenever the game returns to Home.
//
// The bar owns the rows and buttons it clones (children of the containers)
// and destroys them itself. Rows and buttons stay in the order they were
// added; one removed and added again goes to the end.

#include <map>
#include <memory>

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "platform/content/AssetTypes.h"

namespace isle {

class BowController;
class Inventory;
class UI_Arrow;
class UI_Item;
class UiImage;

class UI_Inventory : public QVBehaviour {
    ISLE_COMPONENT(UI_Inventory)
    Ref<UI_Item> itemTemplate;    // a template root, cloned once per row
    Ref<UI_Arrow> arrowTemplate;  // a template root, cloned once per button
    Ref<GameObject> itemContainer;   // its layout arranges the rows in child order
    Ref<GameObject> arrowContainer;  // the same for the buttons
    Ref<UiImage> iArrow;             // the selected kind, large
    std::shared_ptr<const Image> noArrows;  // shown in iArrow after a shot found nothing

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    // Refreshes the rows from `inventory`, in its enumeration order: a row
    // appears with a type's first positive count and goes at 0 or less.
    void UpdateInventory(const Inventory& inventory);
    // Refreshes one kind. A kind without a button that gets arrows gains one
    // and becomes the player's selected kind; at 0 or less its button goes.
    void UpdateArrow(ArrowType arrowType, int count);
    // Shows `arrowType` as selected (its button greyed, the others tappable);
    // the bow is left alone.
    void SelectArrow(ArrowType arrowType);
    // Shows the no-arrows picture; the buttons stay as they are.
    void NoMoreArrows();

    // What is shown, for the game's own checks: null when there is none.
    UI_Item* Row(BlockType type) const;
    UI_Arrow* ArrowButton(ArrowType type) const;
    size_t RowCount() const { return _items.size(); }
    size_t ArrowButtonCount() const { return _arrows.size(); }

private:
    void Clear();
    // The bow of the player's current figure, or null.
    static BowController* PlayerBow();
    void SetPlayerArrow(ArrowType arrowType);

    std::map<BlockType, Ref<UI_Item>> _items;
    std::map<ArrowType, Ref<UI_Arrow>> _arrows;
};

}  // namespace isle
