#pragma once
// Keyboard, mouse and touch input as plain values, free of any windowing
// library. Touches come from the browser's window only; desktop windows
// report the mouse.
// Positions are framebuffer pixels with the origin at the LOWER-LEFT corner
// and y up: the engine's convention for touches and UI rectangles.

#include <cstdint>

#include <glm/vec2.hpp>

namespace isle {

// Key codes. Printable keys use their upper-case ASCII code ('A', '1', ' ');
// the named ones below cover what the game and its debug tools use. Other
// keys arrive with their platform code above 255.
enum class Key : int {
    Unknown = -1,
    Space = 32,
    Digit0 = 48, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Escape = 256, Enter, Tab, Backspace,
    Right = 262, Left, Down, Up,
    F1 = 290, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift = 340, LeftControl, LeftAlt,
};

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
    enum class Type : uint8_t {
        KeyDown,      // `key`; `repeat` for auto-repeat
        KeyUp,        // `key`
        MouseDown,    // `button` at `position`
        MouseUp,      // `button` at `position`
        MouseMove,    // `position`
        Scroll,       // `scroll` (x, y) in wheel steps
        Resize,       // `size`: the new framebuffer size
        CloseRequest, // the user asked the window to close
        TouchDown,    // `finger` (the platform's touch identifier) at `position`
        TouchMove,    // `finger` moved to `position`
        TouchUp,      // `finger` lifted at `position`
        TouchCancel,  // `finger` taken away by the system (no position)
        FocusLost     // the window or page lost the input focus: whatever is held is let go
    };
    Type type = Type::MouseMove;
    Key key = Key::Unknown;
    bool repeat = false;
    MouseButton button = MouseButton::Left;
    glm::vec2 position{0.0f};
    glm::vec2 scroll{0.0f};
    glm::ivec2 size{0};
    int finger = 0;
};

}  // namespace isle
