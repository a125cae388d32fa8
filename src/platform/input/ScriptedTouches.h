#pragma once
// A touch source driven by code, for tests and replays: each call queues one
// event, which the Input system applies at its next sample (the next frame).
//
//   auto& script = Input::Of(world).EmplaceSource<ScriptedTouches>();
//   script.Press(0, {100, 200});   // Began next frame
//   script.Move(0, {120, 200});    // Moved the frame after (if queued then)
//   script.Release(0);             // Ended, then gone

#include "platform/input/TouchSource.h"

namespace isle {

class ScriptedTouches : public InputQueue {
public:
    using T = RawInputEvent::Type;
    void Press(int id, glm::vec2 position) { Push(RawInputEvent::Pointer(T::PointerDown, id, position)); }
    void Move(int id, glm::vec2 position) { Push(RawInputEvent::Pointer(T::PointerMove, id, position)); }
    // Lifts the finger where it last was, or at `position`.
    void Release(int id) { Push(RawInputEvent::PointerHere(T::PointerUp, id)); }
    void Release(int id, glm::vec2 position) { Push(RawInputEvent::Pointer(T::PointerUp, id, position)); }
    void Cancel(int id) { Push(RawInputEvent::PointerHere(T::PointerCancel, id)); }
    void KeyDown(Key key) { Push(RawInputEvent::KeyEvent(T::KeyDown, key)); }
    void KeyUp(Key key) { Push(RawInputEvent::KeyEvent(T::KeyUp, key)); }
    void LoseFocus() { Push(RawInputEvent::FocusLost()); }
};

}  // namespace isle
