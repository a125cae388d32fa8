/*
 * Offers arrow crafting through buttons that Awake wires once. A click goes to Anvil::CraftArrow
 * and then refreshes every row, since one purchase can put other arrows out of reach. Display does
 * the same refresh on opening and sets up the tutorial hints. The figure is looked up anew each
 * time, so nothing here holds on to one.
 */
#include "combat/MenuAnvil.h"

#include "characters/Character.h"
#include "characters/Player.h"
#include "combat/Anvil.h"
#include "flow/DataManager.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace isle {

void MenuAnvil::Resource::VisitFields(FieldVisitor& v) {
    v("button", button);
    v("blockType", blockType);
    v("arrowType", arrowType);
}

void MenuAnvil::VisitFields(FieldVisitor& v) {
    v("resources", resources);
    v("hideForTuto", hideForTuto);
    v("callToActionTuto", callToActionTuto);
}

Character* MenuAnvil::Figure() const {
    Player* p = player();
    return p ? p->_Character() : nullptr;
}

void MenuAnvil::Awake() {
    AMenu::Awake();
    for (const Resource& row : resources) {
        Button* button = row.button.get();
        if (!button) continue;
        ArrowType arrowType = row.arrowType;
        BlockType blockType = row.blockType;
        // The kinds are captured by value, so the handler does not depend on its row staying where
        // it is in `resources`.
        button->onClick.Add(this, [this, arrowType, blockType] {
            Anvil::CraftArrow(Figure(), arrowType, blockType);
            UpdateResources();
        });
    }
}

void MenuAnvil::OnDisable() {
    // Hidden with the round's screen (a round that ends at an anvil): the
    // figure that opened it never walks out, so it must not reopen with the
    // next round's screen.
    gameObject().SetActive(false);
}

void MenuAnvil::Display() {
    AMenu::Display();
    UpdateResources();
    DataManager* data = dataManager();
    bool tutorial = data && data->GetLevel() == TUTORIAL_LEVEL;
    // Set both ways, so objects hidden on the tutorial level come back on later ones.
    for (auto& o : hideForTuto)
        if (o) o->SetActive(!tutorial);
    if (!tutorial) return;
    RectTransform* rect = callToActionTuto ? callToActionTuto->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // Opening again mid-pulse starts over from rest, so the pulses never drift.
    _pulse.Kill();
    rect->scale = glm::vec2(1);
    // The tween's callbacks check this reference on each use, as the rect may be gone before the
    // pulse ends.
    Ref<RectTransform> target(rect);
    // Each leg takes 0.3 s, so 12 legs last 3.6 s. The even number of legs brings the scale back
    // to 1; an odd one would leave it at 1.2.
    _pulse = Tweens::To<float>(
                 world(), [target] { return target ? target->scale.x : 1.0f; },
                 [target](const float& s) {
                     if (target) target->scale = glm::vec2(s);
                 },
                 PULSE_SCALE, PULSE_DURATION)
                 .SetLoops(PULSE_LEGS, LoopType::Yoyo)
                 .SetTarget(*rect);
}

void MenuAnvil::UpdateResources() {
    // May be null; HasArrowResource then answers false and the buttons are all disabled.
    Character* figure = Figure();
    for (const Resource& row : resources)
        if (Button* button = row.button.get()) button->interactable = Anvil::HasArrowResource(figure, row.blockType);
}

}  // namespace isle
