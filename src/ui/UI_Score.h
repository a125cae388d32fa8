#pragma once
// The score pop-up above a figure ("+1 Kill"): hidden from the figure's
// creation, faded in by Display and out again a moment later. Every figure
// template carries one below its root; Character finds it at creation.
// Font, colour and place are the template's; this only sets the text and
// fades its alpha (game time, so a paused game holds it too).

#include "foundation/QVBehaviour.h"

namespace isle {

class UiText;

class UI_Score : public QVBehaviour {
    ISLE_COMPONENT(UI_Score)
    static constexpr float FADE_IN = 0.2f;
    static constexpr float SHOWN_FOR = 2.0f;  // from Display to the start of the fade-out
    static constexpr float FADE_OUT = 0.5f;

    Ref<UiText> text;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    // Shows "+<killCount> Kill". Every call schedules its own fade-out and
    // none is cancelled, so a second call 1 s after the first is cut short
    // by the first one's fade-out.
    void Display(int killCount);

private:
    void FadeTo(float alpha, float duration);
};

}  // namespace isle
