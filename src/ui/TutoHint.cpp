#include "ui/TutoHint.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/PopIn.h"

namespace isle {
namespace {

// Orders the showings of every hint; only the order matters, so one counter
// serves every world.
uint64_t showings = 0;

}  // namespace

void TutoHint::VisitFields(FieldVisitor& v) {
    v("olderScale", olderScale);
    v("gap", gap);
}

void TutoHint::Awake() {
    QVBehaviour::Awake();
    if (RectTransform* rect = GetComponent<RectTransform>()) _top = rect->anchoredPosition;
}

void TutoHint::OnEnable() {
    _shownAs = ++showings;
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    own->anchoredPosition = _top;
    // An entrance beside it (PopIn, enabled first) grows it to full size;
    // without one it is shown at full size at once.
    if (!GetComponent<PopIn>()) own->scale = glm::vec2(1);

    std::vector<TutoHint*> earlier;
    if (Transform* parent = transform().parent())
        for (Transform* child : parent->children()) {
            TutoHint* other = child->gameObject().GetComponent<TutoHint>();
            if (other && other != this && other->gameObject().activeInHierarchy() &&
                other->GetComponent<RectTransform>())
                earlier.push_back(other);
        }
    std::sort(earlier.begin(), earlier.end(), [](const TutoHint* a, const TutoHint* b) { return a->_shownAs > b->_shownAs; });

    // Rows of the earlier ones under the newest, each as tall as its tallest hint.
    float rowTop = _top.y - own->sizeDelta.y / 2 - gap;
    for (size_t first = 0; first < earlier.size(); first += PER_ROW) {
        const size_t count = std::min<size_t>(PER_ROW, earlier.size() - first);
        float width = 0, height = 0;
        for (size_t i = first; i < first + count; ++i) {
            const glm::vec2 size = earlier[i]->GetComponent<RectTransform>()->sizeDelta * olderScale;
            width += size.x;
            height = std::max(height, size.y);
        }
        float left = _top.x - (width + gap * float(count - 1)) / 2;
        for (size_t i = first; i < first + count; ++i) {
            RectTransform& rect = *earlier[i]->GetComponent<RectTransform>();
            const glm::vec2 size = rect.sizeDelta * olderScale;
            earlier[i]->MoveTo(rect, {left + size.x / 2, rowTop - height / 2}, olderScale);
            left += size.x + gap;
        }
        rowTop -= height + gap;
    }
}

void TutoHint::MoveTo(RectTransform& rect, glm::vec2 position, float scale) {
    RectTransform* r = &rect;
    Tweens::Kill(rect);
    Tweens::To<glm::vec2>(
        world(), [r] { return r->anchoredPosition; }, [r](const glm::vec2& p) { r->anchoredPosition = p; }, position,
        MOVE_DURATION)
        .SetTarget(rect);
    Tweens::To<glm::vec2>(
        world(), [r] { return r->scale; }, [r](const glm::vec2& s) { r->scale = s; }, glm::vec2(scale), MOVE_DURATION)
        .SetTarget(rect);
}

}  // namespace isle
