/*
 * Display sets the text and starts the fade-in at once, leaving the fade-out to a timer; both go
 * through FadeTo.
 */
#include "ui/UI_Score.h"

#include <string>

#include "platform/tween/Tweens.h"
#include "platform/ui/UiText.h"

namespace isle {

void UI_Score::VisitFields(FieldVisitor& v) { v("text", text); }

void UI_Score::Awake() {
    QVBehaviour::Awake();
    if (UiText* label = text.get()) {
        label->SetAlpha(0);
        label->SetText("");
    }
}

void UI_Score::FadeTo(float alpha, float duration) {
    UiText* label = text.get();
    if (!label) return;
    // The newest fade owns the alpha; two at once would fight over it.
    Tweens::Kill(*label);
    // The fade starts from the label's current alpha, so a Display during a fade-out climbs back
    // from, say, 0.4 with no jump to 0.
    Tweens::To<float>(
        world(), [label] { return label->alpha(); }, [label](const float& a) { label->SetAlpha(a); }, alpha, duration)
        .SetTarget(*label)
        .SetOwner(*this);
}

void UI_Score::Display(int killCount) {
    if (UiText* label = text.get()) label->SetText("+" + std::to_string(killCount) + " Kill");
    FadeTo(1, FADE_IN);
    InvokeCallback(SHOWN_FOR, [this] { FadeTo(0, FADE_OUT); });
}

}  // namespace isle
