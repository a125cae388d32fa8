#pragma once
// Interfaces a component implements (beside Component) to hear pointers on
// its widget. The UiEventSystem delivers them in BeforeFrame, right after the
// touches are sampled, so a handler always runs before any component's
// Update, FixedUpdate or Start in the same frame.
//
//   class TouchArea : public Component, public IPointerDownHandler, public IPointerUpHandler {...};
//
// Delivery: a touch that begins is hit-tested against the raycast targets
// (UiGraphic.h); the hit widget's object, or the nearest ancestor with a
// handler, is the press target, and its enabled handlers get OnPointerDown.
// OnPointerUp goes to the same target when that finger lifts, wherever it is
// then (check `hit` to know whether it is still over the widget). Only
// enabled handlers on active objects hear anything: a widget hidden while
// held gets no up, so a handler that keeps a pressed state clears it in
// OnDisable (Button does).

#include <glm/vec2.hpp>

namespace isle {

class GameObject;

struct PointerEvent {
    int pointerId = 0;                 // the touch's id
    glm::vec2 position{0.0f};          // screen pixels, origin lower-left
    glm::vec2 pressPosition{0.0f};     // where the finger went down
    // The top-most raycast target under `position` now, and the press
    // target. Valid during the call only.
    GameObject* hit = nullptr;
    GameObject* pressTarget = nullptr;
    bool canceled = false;             // up: the platform took the finger away
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

}  // namespace isle
