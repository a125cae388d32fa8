#pragma once
// An on-screen joystick owning a vertical band of the screen. A finger that
// goes down inside the band on its touch area starts a gesture, and the
// gesture follows that finger alone until it lifts or is canceled, wherever
// it wanders meanwhile (past the band, off the screen and back): other
// fingers coming and going change nothing. It reports the finger's offset
// from where the gesture began, normalised so that a full deflection (200
// reference pixels) has length 1, with the gesture's phase.
//
// The base image sits at a fixed point of the screen; the knob rests on it
// and, while held, shows the reported deflection (limited to the ring).
// Hiding the joystick (the round's menu going away) drops a held gesture
// without a report: the round it belonged to is over.

#include <glm/glm.hpp>

#include "characters/JoystickAction.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/Event.h"

namespace isle {

class UI_Touch;
class RectTransform;
struct Touch;

class CustomJoystick : public QVBehaviour {
    ISLE_COMPONENT(CustomJoystick)
    static constexpr float MAX_DISTANCE = 200;

    bool isStatic = false;
    float minWidth = 0;  // the band, as fractions of the screen width
    float maxWidth = 0;
    Ref<UI_Touch> uiTouch;
    glm::vec2 startPosRatio{0};  // where the base sits, as fractions of the screen
    Ref<RectTransform> iBg;
    Ref<RectTransform> iPoint;

    Event<glm::vec2, e_Action>& onMove() { return _onMove; }
    Event<> OnBegan;
    Event<> OnEnded;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    float GetMaxDistance() const { return MAX_DISTANCE * ScreenScaleH(); }
    // This joystick's touch: while held, the gesture's own finger; otherwise
    // the first touch that began this frame strictly inside the band on the
    // pressed touch area.
    bool IsInScreenWidth(Touch& out) const;
    void UpdateUI(e_Action action);
    bool isTouching() const { return _isTouching; }
    // Where the base image sits: startPosRatio of the screen, in pixels.
    glm::vec2 basePosition() const;

private:
    void Rest();
    Event<glm::vec2, e_Action> _onMove;
    bool _isTouching = false;
    int _finger = -1;  // the touch id of the gesture's finger, while held
    glm::vec2 _startPos{0};
    glm::vec2 _pos{0};
};

}  // namespace isle
