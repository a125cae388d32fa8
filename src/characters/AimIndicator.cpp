/*
 * Lays the aim arrow out from its UI rect: each LateUpdate, Layout turns the rect's size and pivot
 * into metres, then places, scales and shows or hides the shaft and head.
 */
#include "characters/AimIndicator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace isle {

void AimIndicator::VisitFields(FieldVisitor& v) {
    v("shaft", shaft);
    v("head", head);
    v("unitsPerMetre", unitsPerMetre);
    v("thickness", thickness);
    v("shaftBreadth", shaftBreadth);
    v("headLength", headLength);
}

void AimIndicator::Layout() {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect || unitsPerMetre <= 0) return;
    const glm::vec2 size = glm::max(rect->sizeDelta, glm::vec2(0)) / unitsPerMetre;
    // The rect's corners about the pivot, which sits at the figure's feet.
    const float start = -rect->pivot.x * size.x;
    const float middle = (0.5f - rect->pivot.y) * size.y;
    // The head takes its length first and the shaft gets the rest. A 300 by 75 rect at 150 units
    // per metre is 2 by 0.5 m, giving a 0.45 m head and a 1.55 m shaft; an aim shorter than the
    // head leaves no shaft.
    const float tip = std::min(headLength * size.y, size.x);
    const float body = size.x - tip;
    if (GameObject* s = shaft.get()) {
        s->SetActive(body > 1e-3f);
        s->transform().SetLocalPosition({start + body / 2, middle, 0});
        s->transform().SetLocalScale({body, size.y * shaftBreadth, thickness});
    }
    if (GameObject* h = head.get()) {
        h->SetActive(tip > 1e-3f);
        h->transform().SetLocalPosition({start + body, middle, 0});
        h->transform().SetLocalScale({tip, size.y, thickness});
    }
}

}  // namespace isle
