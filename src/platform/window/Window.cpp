#include "platform/window/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <glm/common.hpp>

#include "platform/core/Log.h"

namespace isle {
namespace {

std::string g_lastGlfwError;  // the message of the last GLFW failure, for Open's error value

void OnGlfwError(int code, const char* description) {
    g_lastGlfwError = description ? description : "unknown";
    log::Write(LogLevel::Info, "window", "GLFW error " + std::to_string(code) + ": " + g_lastGlfwError);
}

Window* Self(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

Key ToKey(int glfwKey) {
    // Our codes are GLFW's (see InputEvents.h).
    return glfwKey == GLFW_KEY_UNKNOWN ? Key::Unknown : Key(glfwKey);
}

}  // namespace

WindowOpenResult Window::Open(const WindowOptions& options) {
    glfwSetErrorCallback(OnGlfwError);
    g_lastGlfwError.clear();
    if (!glfwInit())
        return {nullptr, "no display: the windowing system cannot start (" + g_lastGlfwError +
                             "); run headless or set DISPLAY (e.g. under xvfb-run)"};
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
#ifdef GLFW_SCALE_TO_MONITOR  // GLFW 3.3; the web's GLFW sizes the canvas itself
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    const glm::ivec2 size = glm::max(options.size, glm::ivec2(1));
    GLFWwindow* handle = glfwCreateWindow(size.x, size.y, options.title.c_str(), nullptr, nullptr);
    if (!handle) {
        // Some drivers offer GLES only through EGL.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        handle = glfwCreateWindow(size.x, size.y, options.title.c_str(), nullptr, nullptr);
    }
    if (!handle) {
        std::string why = g_lastGlfwError;
        glfwTerminate();
        return {nullptr, "no OpenGL ES 3.0 context (" + why + "); check the GL drivers (Mesa) or run headless"};
    }
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(options.vsync ? 1 : 0);
    return {std::unique_ptr<Window>(new Window(handle)), {}};
}

Window::Window(GLFWwindow* handle) : handle_(handle) {
    glfwSetWindowUserPointer(handle_, this);
    glfwSetKeyCallback(handle_, OnKey);
    glfwSetMouseButtonCallback(handle_, OnMouseButton);
    glfwSetCursorPosCallback(handle_, OnCursor);
    glfwSetScrollCallback(handle_, OnScroll);
    glfwSetFramebufferSizeCallback(handle_, OnFramebufferSize);
    glfwSetWindowCloseCallback(handle_, OnClose);
    double x = 0, y = 0;
    glfwGetCursorPos(handle_, &x, &y);
    mouse_ = CursorToFramebuffer({x, y}, WindowSize(), FramebufferSize());
}

Window::~Window() {
    glfwDestroyWindow(handle_);
    glfwTerminate();
}

void Window::PollEvents() { glfwPollEvents(); }

std::vector<InputEvent> Window::TakeEvents() {
    std::vector<InputEvent> out;
    out.swap(events_);
    return out;
}

bool Window::IsKeyDown(Key key) const {
    const int code = int(key);
    return code >= GLFW_KEY_SPACE && code <= GLFW_KEY_LAST && glfwGetKey(handle_, code) == GLFW_PRESS;
}

bool Window::IsMouseDown(MouseButton button) const {
    return glfwGetMouseButton(handle_, int(button)) == GLFW_PRESS;
}

glm::vec2 Window::MousePosition() const { return mouse_; }

glm::ivec2 Window::FramebufferSize() const {
    glm::ivec2 s;
    glfwGetFramebufferSize(handle_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::WindowSize() const {
    glm::ivec2 s;
    glfwGetWindowSize(handle_, &s.x, &s.y);
    return s;
}

bool Window::ShouldClose() const { return glfwWindowShouldClose(handle_); }
void Window::RequestClose() { glfwSetWindowShouldClose(handle_, GLFW_TRUE); }
void Window::SwapBuffers() { glfwSwapBuffers(handle_); }

glm::vec2 Window::CursorToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    // On high-DPI screens the framebuffer has more pixels than the window has units.
    const glm::dvec2 scale = glm::dvec2(framebufferSize) / glm::dvec2(glm::max(windowSize, glm::ivec2(1)));
    return {float(cursor.x * scale.x), float(double(framebufferSize.y) - cursor.y * scale.y)};
}

void Window::OnKey(GLFWwindow* w, int key, int, int action, int) {
    InputEvent e;
    e.type = action == GLFW_RELEASE ? InputEvent::Type::KeyUp : InputEvent::Type::KeyDown;
    e.key = ToKey(key);
    e.repeat = action == GLFW_REPEAT;
    Self(w)->events_.push_back(e);
}

void Window::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button > GLFW_MOUSE_BUTTON_MIDDLE) return;
    Window* self = Self(w);
    InputEvent e;
    e.type = action == GLFW_PRESS ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    e.button = MouseButton(button);
    e.position = self->mouse_;
    self->events_.push_back(e);
}

void Window::OnCursor(GLFWwindow* w, double x, double y) {
    Window* self = Self(w);
    self->mouse_ = CursorToFramebuffer({x, y}, self->WindowSize(), self->FramebufferSize());
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.position = self->mouse_;
    self->events_.push_back(e);
}

void Window::OnScroll(GLFWwindow* w, double x, double y) {
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.scroll = {float(x), float(y)};
    Self(w)->events_.push_back(e);
}

void Window::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    InputEvent e;
    e.type = InputEvent::Type::Resize;
    e.size = {width, height};
    Self(w)->events_.push_back(e);
}

void Window::OnClose(GLFWwindow* w) {
    InputEvent e;
    e.type = InputEvent::Type::CloseRequest;
    Self(w)->events_.push_back(e);
}

}  // namespace isle
