#pragma once
// Touches as the game reads them, and the raw pointer and key events that
// platform backends queue for the Input system.
//
// Screen pixels, everywhere in input and UI: the origin is the LOWER-LEFT
// corner of the framebuffer, x to the right, y UP. A window backend or the web
// glue converts its own coordinates (top-left origin, CSS pixels) before it
// queues an event.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/window/InputEvents.h"

namespace isle {

enum class TouchPhase : uint8_t {
    Began,       // first frame the finger is seen
    Moved,       // it moved since the last frame
    Stationary,  // held still since the last frame
    Ended,       // lifted: the last frame it is listed
    Canceled,    // taken away by the platform (focus lost, too many fingers): last frame listed
};

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int id = 0;                // stable while the finger is down; reused after it lifts
    glm::vec2 position{0.0f};  // screen pixels, origin lower-left, y up
    TouchPhase phase = TouchPhase::Began;
};

// One change reported by a platform, in the order it happened.
struct RawInputEvent {
    // FocusLost: every finger held is canceled and every key released; the
    // platform may never send their ups (a browser tab hidden mid-gesture).
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, FocusLost };
    Type type = Type::PointerMove;
    int pointer = 0;           // Pointer*: the finger's id
    glm::vec2 position{0.0f};  // Pointer*: screen pixels, origin lower-left
    Key key = Key::Unknown;    // Key*
    bool hasPosition = true;   // PointerUp/PointerCancel without one: where the finger last was

    static RawInputEvent Pointer(Type type, int pointer, glm::vec2 position) {
        return {.type = type, .pointer = pointer, .position = position};
    }
    // An up or cancel at wherever the finger last was.
    static RawInputEvent PointerHere(Type type, int pointer) {
        return {.type = type, .pointer = pointer, .hasPosition = false};
    }
    static RawInputEvent KeyEvent(Type type, Key key) { return {.type = type, .key = key}; }
    static RawInputEvent FocusLost() { return {.type = Type::FocusLost}; }
};

}  // namespace isle
