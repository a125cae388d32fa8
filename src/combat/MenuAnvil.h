#pragma once
// The crafting menu of the anvils, part of the round's screen: one button per
// row (a material and the arrow kind it makes), enabled only while the
// player's figure can pay for that arrow. The player's figure opens it by
// walking into an anvil's zone and closes it by walking out. The buttons are
// refreshed when the menu opens and after each click, not while it stays
// open. On the first level it hides `hideForTuto` and pulses `callToActionTuto`.

#include <vector>

#include "flow/GameTypes.h"
#include "foundation/AMenu.h"
#include "platform/tween/Tween.h"

namespace isle {

class Button;
class Character;

class MenuAnvil : public AMenu {
    ISLE_COMPONENT(MenuAnvil)
    static constexpr int TUTORIAL_LEVEL = 1;
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr float PULSE_DURATION = 0.3f;
    static constexpr int PULSE_LEGS = 12;  // out and back six times

    struct Resource {
        Ref<Button> button;
        BlockType blockType = BlockType::Wood;  // the material
        ArrowType arrowType = ArrowType::Wood;  // the arrow it makes
        void VisitFields(FieldVisitor& v);
    };
    std::vector<Resource> resources;
    std::vector<Ref<GameObject>> hideForTuto;
    Ref<GameObject> callToActionTuto;  // an object with a RectTransform

    void VisitFields(FieldVisitor& v) override;
    // Wires the rows' buttons (the menu is first active when first shown).
    void Awake() override;
    void OnDisable() override;
    void Display() override;
    void UpdateResources();

private:
    Character* Figure() const;
    Tween _pulse;
};

}  // namespace isle
