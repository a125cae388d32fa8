#pragma once
// How far in from each edge of the screen the system draws over the game (a
// notch or camera cut-out, a status bar, a home indicator, rounded corners),
// in screen pixels. Buttons belong inside; the world may still show beneath.

namespace isle {

struct SafeInsets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    bool operator==(const SafeInsets&) const = default;
};

}  // namespace isle
