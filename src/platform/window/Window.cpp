// What both window backends share: the event queue and the mapping of
// cursor positions onto the framebuffer.
#include "platform/window/Window.h"

#include <glm/common.hpp>

namespace isle {

std::vector<InputEvent> Window::TakeEvents() {
    std::vector<InputEvent> out;
    out.swap(events_);
    return out;
}

glm::vec2 Window::MousePosition() const { return mouse_; }

glm::vec2 Window::CursorToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    // On high-DPI screens the framebuffer has more pixels than the window has units.
    const glm::dvec2 scale = glm::dvec2(framebufferSize) / glm::dvec2(glm::max(windowSize, glm::ivec2(1)));
    return {float(cursor.x * scale.x), float(double(framebufferSize.y) - cursor.y * scale.y)};
}

}  // namespace isle
