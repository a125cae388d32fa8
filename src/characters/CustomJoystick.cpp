#include "characters/CustomJoystick.h"

#include "characters/UI_Touch.h"
#include "flow/Game.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace isle {
namespace {

glm::vec2 ClampLength(glm::vec2 v, float max) {
    float l = glm::length(v);
    return l > max && l > 0 ? v * (max / l) : v;
}

// Places a widget's pivot at a screen point (pixels, lower-left origin).
void PlaceAt(RectTransform& rect, glm::vec2 screenPoint, float scale) {
    rect.anchorMin = rect.anchorMax = glm::vec2(0);
    rect.anchoredPosition = screenPoint / scale;
}

}  // namespace

void CustomJoystick::VisitFields(FieldVisitor& v) {
    v("isStatic", isStatic);
    v("minWidth", minWidth);
    v("maxWidth", maxWidth);
    v("uiTouch", uiTouch);
    v("startPosRatio", startPosRatio);
    v("iBg", iBg);
    v("iPoint", iPoint);
}

void CustomJoystick::Awake() {
    QVBehaviour::Awake();
    if (iBg) iBg->gameObject().SetActive(false);
}

bool CustomJoystick::IsInScreenWidth(Touch& out) const {
    float width = float(world().screen().width);
    for (const Touch& t : Input::Of(world()).touches())
        if (t.position.x > minWidth * width && t.position.x < maxWidth * width) {
            out = t;
            return true;
        }
    return false;
}

void CustomJoystick::Update() {
    if (!GAME || GAME->state() != States::Playing) return;
    Touch touch;
    if (IsInScreenWidth(touch) && uiTouch && uiTouch->IsTouching()) {
        if (touch.phase == TouchPhase::Began) {
            _isTouching = true;
            _startPos = _pos = touch.position;
            UpdateUI(e_Action::BEGAN);
            OnBegan.Invoke();
        } else if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            _pos = touch.position;
            UpdateUI(e_Action::EXECUTING);
        }
    } else if (_isTouching) {
        _isTouching = false;
        UpdateUI(e_Action::ENDED);
        OnEnded.Invoke();
    }
}

void CustomJoystick::UpdateUI(e_Action action) {
    float s = ScreenScaleH();
    float maxDistance = GetMaxDistance();
    if (iBg) iBg->gameObject().SetActive(_isTouching);
    // Drags the start point along behind a finger that goes past the ring.
    if (!isStatic && glm::distance(_startPos, _pos) > maxDistance)
        _startPos = _pos + ClampLength(_startPos - _pos, maxDistance);
    glm::vec2 base(startPosRatio.x * float(world().screen().width), startPosRatio.y * float(world().screen().height));
    if (iBg) PlaceAt(*iBg, base, s);
    if (iPoint) PlaceAt(*iPoint, base + ClampLength(_pos - base, maxDistance), s);
    _onMove.Invoke(((_pos - _startPos) / s) / MAX_DISTANCE, action);
}

}  // namespace isle
