/*
 * Runs the desktop window on GLFW and turns its callbacks into InputEvents. Open starts the
 * library and creates the handle, then the constructor hooks up the callbacks. PollEvents makes
 * GLFW run them; each finds its Window through the user pointer and pushes onto the queue that
 * TakeEvents empties. OnCursor keeps mouse_ up to date, and OnMouseButton reads it to place its
 * clicks. The destructor shuts down GLFW as a whole, so the handle and the library end together.
 */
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

Key ToKey(int glfwKey) {
    // Our codes are GLFW's (see InputEvents.h).
    return glfwKey == GLFW_KEY_UNKNOWN ? Key::Unknown : Key(glfwKey);
}

}  // namespace

// GLFW's callbacks are plain functions that find their Window again through
// the handle's user pointer.
struct Window::Backend {
    GLFWwindow* handle = nullptr;

    static Window* Self(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnScroll(GLFWwindow* w, double x, double y);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnClose(GLFWwindow* w);
    static void OnFocus(GLFWwindow* w, int focused);
};

WindowOpenResult Window::Open(const WindowOptions& options) {
    // GLFW accepts this callback before glfwInit, so a failure of glfwInit itself is caught too.
    glfwSetErrorCallback(OnGlfwError);
    // An earlier Open may have left a message here, which would otherwise turn up in this call's
    // error.
    g_lastGlfwError.clear();
    if (!glfwInit())
        return {nullptr, "no display: the windowing system cannot start (" + g_lastGlfwError +
                             "); run headless or set DISPLAY (e.g. under xvfb-run)"};
    // Hints outlive the window they were set for while GLFW stays initialised, so start from the
    // defaults.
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
    // GLFW rejects a width or height below 1; a size of {0, 600} is opened as {1, 600}.
    const glm::ivec2 size = glm::max(options.size, glm::ivec2(1));
    GLFWwindow* handle = glfwCreateWindow(size.x, size.y, options.title.c_str(), nullptr, nullptr);
    if (!handle) {
        // Some drivers offer GLES only through EGL.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        // The hints set above still hold, so this second try differs only in how the context is
        // created.
        handle = glfwCreateWindow(size.x, size.y, options.title.c_str(), nullptr, nullptr);
    }
    if (!handle) {
        // Copied before glfwTerminate, because an error reported during the shutdown would
        // overwrite the global.
        std::string why = g_lastGlfwError;
        glfwTerminate();
        return {nullptr, "no OpenGL ES 3.0 context (" + why + "); check the GL drivers (Mesa) or run headless"};
    }
    // glfwSwapInterval acts on the current context, so this has to come first.
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(options.vsync ? 1 : 0);
    auto backend = std::make_unique<Backend>();
    backend->handle = handle;
    // The constructor is private, which std::make_unique could not reach.
    return {std::unique_ptr<Window>(new Window(std::move(backend))), {}};
}

Window::Window(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    GLFWwindow* h = backend_->handle;
    // Set before the callbacks, since Self would hand them null without it. The pointer stays good
    // because a Window cannot be copied or moved.
    glfwSetWindowUserPointer(h, this);
    glfwSetKeyCallback(h, Backend::OnKey);
    glfwSetMouseButtonCallback(h, Backend::OnMouseButton);
    glfwSetCursorPosCallback(h, Backend::OnCursor);
    glfwSetScrollCallback(h, Backend::OnScroll);
    glfwSetFramebufferSizeCallback(h, Backend::OnFramebufferSize);
    glfwSetWindowCloseCallback(h, Backend::OnClose);
    glfwSetWindowFocusCallback(h, Backend::OnFocus);
    // GLFW reports the cursor only when it moves, so read it once here; a click before the first
    // move would otherwise be placed at {0, 0}.
    double x = 0, y = 0;
    glfwGetCursorPos(h, &x, &y);
    mouse_ = CursorToFramebuffer({x, y}, WindowSize(), FramebufferSize());
}

Window::~Window() {
    glfwDestroyWindow(backend_->handle);
    glfwTerminate();
}

void Window::PollEvents() { glfwPollEvents(); }

bool Window::IsKeyDown(Key key) const {
    const int code = int(key);
    // glfwGetKey raises an error for codes outside this range. Key::Unknown (-1) therefore reads
    // as not pressed without reaching GLFW.
    return code >= GLFW_KEY_SPACE && code <= GLFW_KEY_LAST && glfwGetKey(backend_->handle, code) == GLFW_PRESS;
}

bool Window::IsMouseDown(MouseButton button) const {
    // The cast works because Left, Right and Middle (0, 1, 2) have the same values as GLFW's
    // buttons.
    return glfwGetMouseButton(backend_->handle, int(button)) == GLFW_PRESS;
}

glm::ivec2 Window::FramebufferSize() const {
    glm::ivec2 s;
    glfwGetFramebufferSize(backend_->handle, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::WindowSize() const {
    glm::ivec2 s;
    glfwGetWindowSize(backend_->handle, &s.x, &s.y);
    return s;
}

SafeInsets Window::SafeArea() const { return {}; }

bool Window::ShouldClose() const { return glfwWindowShouldClose(backend_->handle); }
// Sets only the flag that ShouldClose reads. GLFW does not run the close callback for it, so no
// CloseRequest event follows.
void Window::RequestClose() { glfwSetWindowShouldClose(backend_->handle, GLFW_TRUE); }
void Window::SwapBuffers() { glfwSwapBuffers(backend_->handle); }
bool Window::ContextLost() const { return false; }
int Window::ContextGeneration() const { return 0; }

void Window::Backend::OnKey(GLFWwindow* w, int key, int, int action, int) {
    InputEvent e;
    // GLFW_PRESS and GLFW_REPEAT both become KeyDown; only the repeat flag tells a held key from a
    // fresh press.
    e.type = action == GLFW_RELEASE ? InputEvent::Type::KeyUp : InputEvent::Type::KeyDown;
    e.key = ToKey(key);
    e.repeat = action == GLFW_REPEAT;
    Self(w)->Push(e);
}

void Window::Backend::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    // MouseButton has no value for the extra side buttons (3 and up), so they are dropped.
    if (button > GLFW_MOUSE_BUTTON_MIDDLE) return;
    Window* self = Self(w);
    InputEvent e;
    e.type = action == GLFW_PRESS ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    e.button = MouseButton(button);
    // GLFW passes no position with a button, so use the one stored by the last cursor move.
    e.position = self->mouse_;
    self->Push(e);
}

void Window::Backend::OnCursor(GLFWwindow* w, double x, double y) {
    Window* self = Self(w);
    // With a 540x1170 window on a 1080x2340 framebuffer the scale is 2, so a cursor at (100, 200)
    // from the top-left becomes (200, 1940) from the lower left.
    self->mouse_ = CursorToFramebuffer({x, y}, self->WindowSize(), self->FramebufferSize());
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.position = self->mouse_;
    self->Push(e);
}

void Window::Backend::OnScroll(GLFWwindow* w, double x, double y) {
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.scroll = {float(x), float(y)};
    Self(w)->Push(e);
}

void Window::Backend::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    InputEvent e;
    e.type = InputEvent::Type::Resize;
    // A minimised window can report 0 by 0, which is passed on as it is.
    e.size = {width, height};
    Self(w)->Push(e);
}

// GLFW sets the window's close flag before calling this, so ShouldClose is already true when the
// event is read.
void Window::Backend::OnClose(GLFWwindow* w) {
    InputEvent e;
    e.type = InputEvent::Type::CloseRequest;
    Self(w)->Push(e);
}

void Window::Backend::OnFocus(GLFWwindow* w, int focused) {
    // GLFW follows a lost focus with releases of the keys and buttons it saw
    // held; the event first lets the game end its gestures as one.
    if (focused) return;
    InputEvent e;
    e.type = InputEvent::Type::FocusLost;
    Self(w)->Push(e);
}

}  // namespace isle
