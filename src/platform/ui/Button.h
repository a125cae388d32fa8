#pragma once
// A pressable button. A finger that goes down on it and lifts while still
// over it clicks it; the autoplay driver and code press it through Click().
// Either way its handlers run only while it is interactable and its object is
// active, as a player would expect of a greyed-out or hidden button.
//
// Look: the renderer tints the graphics of the button's object and of its
// children with normalColour, or with disabledColour and a greyed flag while
// the button is not interactable (UiDrawList.h); its texts then are greyed
// only, not dimmed by disabledColour, so that they stay readable.

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace isle {

class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler {
    ISLE_COMPONENT(Button)
    bool interactable = true;
    Event<> onClick;
    glm::vec4 normalColour{1.0f};
    glm::vec4 disabledColour{0.55f, 0.55f, 0.55f, 0.8f};

    void VisitFields(FieldVisitor& v) override;

    // Raises onClick; returns whether the press was accepted.
    bool Click();

    // A finger is holding the button down.
    bool pressed() const { return pressedBy_ >= 0; }
    const glm::vec4& tint() const { return interactable ? normalColour : disabledColour; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override { pressedBy_ = -1; }

private:
    int pressedBy_ = -1;  // the finger holding it, or -1
};

}  // namespace isle
