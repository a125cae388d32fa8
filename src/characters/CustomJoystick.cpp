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

bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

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

void CustomJoystick::OnEnable() { Rest(); }

void CustomJoystick::OnDisable() {
    // Whatever held it belonged to the round that is ending; the next round
    // starts from a stick at rest instead of ending a stale gesture.
    _isTouching = false;
    _finger = -1;
    Rest();
}

glm::vec2 CustomJoystick::basePosition() const {
    return {startPosRatio.x * float(world().screen().width), startPosRatio.y * float(world().screen().height)};
}

void CustomJoystick::Rest() {
    if (iBg) iBg->gameObject().SetActive(false);
    if (iPoint) PlaceAt(*iPoint, basePosition(), ScreenScaleH());
}

bool CustomJoystick::IsInScreenWidth(Touch& out) const {
    const Input& input = Input::Of(world());
    if (_isTouching) {
        const Touch* own = input.FindTouch(_finger);
        if (own) out = *own;
        return own != nullptr;
    }
    float width = float(world().screen().width);
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began && t.position.x > minWidth * width && t.position.x < maxWidth * width &&
            uiTouch && uiTouch->IsPressedBy(t.id)) {
            out = t;
            return true;
        }
    return false;
}

void CustomJoystick::Update() {
    if (!_isTouching) Rest();  // also follows a resized screen
    if (!GAME || GAME->state() != States::Playing) return;
    Touch touch;
    bool found = IsInScreenWidth(touch);
    if (_isTouching) {
        if (found && !Lifted(touch.phase)) {
            _pos = touch.position;
            UpdateUI(e_Action::EXECUTING);
            return;
        }
        // Its finger lifted or was taken away: this gesture, and only it, ends.
        _isTouching = false;
        _finger = -1;
        UpdateUI(e_Action::ENDED);
        OnEnded.Invoke();
        found = IsInScreenWidth(touch);  // another finger may begin in this frame
    }
    if (found) {
        _isTouching = true;
        _finger = touch.id;
        _startPos = _pos = touch.position;
        UpdateUI(e_Action::BEGAN);
        OnBegan.Invoke();
    }
}

void CustomJoystick::UpdateUI(e_Action action) {
    float s = ScreenScaleH();
    float maxDistance = GetMaxDistance();
    if (iBg) iBg->gameObject().SetActive(_isTouching);
    // Drags the start point along behind a finger that goes past the ring.
    if (!isStatic && glm::distance(_startPos, _pos) > maxDistance)
        _startPos = _pos + ClampLength(_startPos - _pos, maxDistance);
    glm::vec2 base = basePosition();
    if (iBg) PlaceAt(*iBg, base, s);
    // The knob shows the deflection the figure gets, not where the finger is
    // (it may have gone down anywhere in the band), and rests once it lifts.
    glm::vec2 knob = _isTouching ? base + ClampLength(_pos - _startPos, maxDistance) : base;
    if (iPoint) PlaceAt(*iPoint, knob, s);
    _onMove.Invoke(((_pos - _startPos) / s) / MAX_DISTANCE, action);
}

}  // namespace isle
