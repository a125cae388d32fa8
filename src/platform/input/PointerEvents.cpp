/*
 * Translates window events into the raw finger and key events that Input drains, pushing each onto
 * the inherited queue. Feed is the entry for window events and hands touch events to the Finger
 * methods, which can also be called directly. The one piece of state kept here is mouseHeld_,
 * which makes the left button act as a single finger with matched downs and ups.
 */
#include "platform/input/PointerEvents.h"

namespace isle {

using T = RawInputEvent::Type;

void PointerEvents::Feed(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::KeyDown:
            // Auto-repeat is not a new press: GetKeyDown must fire once.
            if (!e.repeat) Push(RawInputEvent::KeyEvent(T::KeyDown, e.key));
            break;
        case InputEvent::Type::KeyUp:
            Push(RawInputEvent::KeyEvent(T::KeyUp, e.key));
            break;
        case InputEvent::Type::MouseDown:
            // A second left press while one is held is dropped, so Input sees one down per lift.
            if (e.button == MouseButton::Left && !mouseHeld_) {
                mouseHeld_ = true;
                Push(RawInputEvent::Pointer(T::PointerDown, kMouseFinger, e.position));
            }
            break;
        case InputEvent::Type::MouseUp:
            // Without a matching press, such as after a lost focus, the release is dropped here
            // and raises no unknown-finger warning.
            if (e.button == MouseButton::Left && mouseHeld_) {
                mouseHeld_ = false;
                Push(RawInputEvent::Pointer(T::PointerUp, kMouseFinger, e.position));
            }
            break;
        case InputEvent::Type::MouseMove:
            if (mouseHeld_) Push(RawInputEvent::Pointer(T::PointerMove, kMouseFinger, e.position));
            break;
        case InputEvent::Type::TouchDown: FingerDown(e.finger, e.position); break;
        case InputEvent::Type::TouchMove: FingerMove(e.finger, e.position); break;
        case InputEvent::Type::TouchUp: FingerUp(e.finger, e.position); break;
        case InputEvent::Type::TouchCancel: FingerCancel(e.finger); break;
        case InputEvent::Type::FocusLost:
            mouseHeld_ = false;
            Push(RawInputEvent::FocusLost());
            break;
        case InputEvent::Type::Scroll:
        case InputEvent::Type::Resize:
        case InputEvent::Type::CloseRequest:
            break;
    }
}

void PointerEvents::FingerDown(int identifier, glm::vec2 position) {
    // Shifted by one, so platform finger 0 becomes id 1 and leaves id 0 to the mouse.
    Push(RawInputEvent::Pointer(T::PointerDown, 1 + identifier, position));
}
void PointerEvents::FingerMove(int identifier, glm::vec2 position) {
    Push(RawInputEvent::Pointer(T::PointerMove, 1 + identifier, position));
}
void PointerEvents::FingerUp(int identifier, glm::vec2 position) {
    Push(RawInputEvent::Pointer(T::PointerUp, 1 + identifier, position));
}
void PointerEvents::FingerCancel(int identifier) { Push(RawInputEvent::PointerHere(T::PointerCancel, 1 + identifier)); }

glm::vec2 PointerEvents::FromTopLeft(glm::vec2 css, float devicePixelRatio, float framebufferHeight) {
    // Scaling comes before the flip because the height is in framebuffer pixels: CSS (100, 50) at
    // ratio 2 is (200, 100), which in a height of 1200 gives (200, 1100).
    const glm::vec2 px = css * devicePixelRatio;
    return {px.x, framebufferHeight - px.y};
}

}  // namespace isle
