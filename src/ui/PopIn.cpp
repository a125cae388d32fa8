/*
 * Restarts a scale tween on the object's RectTransform at each enabling; without that component it
 * does nothing.
 */
#include "ui/PopIn.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace isle {

void PopIn::VisitFields(FieldVisitor& v) {
    v("fromScale", fromScale);
    v("duration", duration);
}

void PopIn::OnEnable() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // A showing that interrupts the previous entrance starts it over.
    Tweens::Kill(*rect);
    rect->scale = glm::vec2(fromScale);
    // OutBack passes 1 before settling on it. SetTarget is what lets Kill find this tween on the
    // next showing.
    Tweens::To<glm::vec2>(
        world(), [rect] { return rect->scale; }, [rect](const glm::vec2& s) { rect->scale = s; }, glm::vec2(1),
        duration)
        .SetEase(Ease::OutBack)
        .SetTarget(*rect);
}

}  // namespace isle
