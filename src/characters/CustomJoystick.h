#pragma once
// An on-screen joystick owning a vertical band of the screen. While its touch
// area is pressed, the first touch inside the band drives it; it reports the
// finger's offset from where the gesture began, normalised so that a full
// deflection (200 reference pixels) has length 1, with the gesture's phase.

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

    float GetMaxDistance() const { return MAX_DISTANCE * ScreenScaleH(); }
    // This joystick's touch: the first one strictly inside the band.
    bool IsInScreenWidth(Touch& out) const;
    void UpdateUI(e_Action action);
    bool isTouching() const { return _isTouching; }

private:
    Event<glm::vec2, e_Action> _onMove;
    bool _isTouching = false;
    glm::vec2 _startPos{0};
    glm::vec2 _pos{0};
};

}  // namespace isle
