#pragma once
// The platform-fed touch source. The window hands over its InputEvents each
// frame (Feed); the mouse's left button is one finger with id 0, so both
// on-screen joysticks work with a mouse. Real fingers (touch events, or
// Finger* directly) get id 1 + the platform's touch identifier so that they
// never collide with the mouse's finger.
//
// Positions must already be screen pixels with the origin at the lower-left
// (Touch.h); FromTopLeft converts a browser's CSS position.
//
// A lost focus cancels every finger and releases every key (Input.h): the
// mouse button held then counts as up, so its later release is no event.

#include "platform/input/TouchSource.h"
#include "platform/window/InputEvents.h"

namespace isle {

class PointerEvents : public InputQueue {
public:
    static constexpr int kMouseFinger = 0;

    // Key and left-button events become key and finger events; mouse moves
    // count only while the left button is held (a mouse hovering is no
    // finger). Other buttons, scrolling, resizes and close requests are not
    // input for the game and are ignored here.
    void Feed(const InputEvent& event);

    void FingerDown(int identifier, glm::vec2 position);
    void FingerMove(int identifier, glm::vec2 position);
    void FingerUp(int identifier, glm::vec2 position);
    void FingerCancel(int identifier);

    // A browser position (CSS pixels from the top-left) as screen pixels from
    // the lower-left of a backbuffer `framebufferHeight` pixels tall.
    static glm::vec2 FromTopLeft(glm::vec2 css, float devicePixelRatio, float framebufferHeight);

    bool mouseHeld() const { return mouseHeld_; }

private:
    bool mouseHeld_ = false;
};

}  // namespace isle
