#pragma once
// Fingers as a window or page reports them: InputEvents fed to the platform
// touch source, the way the game's main loop passes them on.

#include <map>

#include "platform/input/PointerEvents.h"
#include "platform/window/InputEvents.h"

namespace isle::test {

struct WindowFingers {
    PointerEvents& events;
    std::map<int, glm::vec2> at;  // where each finger was last put
    void Touch(InputEvent::Type type, int finger, glm::vec2 position = {}) {
        if (type != InputEvent::Type::TouchCancel) at[finger] = position;
        InputEvent e;
        e.type = type;
        e.finger = finger;
        e.position = position;
        events.Feed(e);
    }
    void Press(int finger, glm::vec2 p) { Touch(InputEvent::Type::TouchDown, finger, p); }
    void Move(int finger, glm::vec2 p) { Touch(InputEvent::Type::TouchMove, finger, p); }
    void Release(int finger) { Touch(InputEvent::Type::TouchUp, finger, at[finger]); }
    void Cancel(int finger) { Touch(InputEvent::Type::TouchCancel, finger); }
    void LoseFocus() { Touch(InputEvent::Type::FocusLost, 0); }
    void Key(InputEvent::Type type, isle::Key key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        events.Feed(e);
    }
    void KeyDown(isle::Key key) { Key(InputEvent::Type::KeyDown, key); }
    void KeyUp(isle::Key key) { Key(InputEvent::Type::KeyUp, key); }
};

}  // namespace isle::test
