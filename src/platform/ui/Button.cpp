#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace isle {

void Button::VisitFields(FieldVisitor& v) {
    v("interactable", interactable);
    v("normalColour", normalColour);
    v("disabledColour", disabledColour);
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEvent& e) {
    // One finger at a time: a second finger on a held button is not a new press.
    if (!interactable || pressed()) return;
    pressedBy_ = e.pointerId;
}

void Button::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != pressedBy_) return;
    pressedBy_ = -1;
    // Released over this button, or over something on it (its label, icon).
    const bool over = e.hit && e.hit->transform().IsChildOf(transform());
    if (over && !e.canceled) Click();
}

}  // namespace isle
