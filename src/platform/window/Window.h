#pragma once
// A desktop window with an OpenGL ES 3.0 context (GLFW). The context is
// current on the creating thread for the window's whole life; create the
// Renderer after the window and destroy it before.
//
// Without a display (no DISPLAY under X11) Open fails with an error value,
// which is the engine's cue to run headless. Input arrives as InputEvents
// in framebuffer pixels with a lower-left origin (see InputEvents.h).

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/ext/vector_double2.hpp>

#include "platform/window/InputEvents.h"

struct GLFWwindow;

namespace isle {

struct WindowOptions {
    std::string title = "Islefall";
    glm::ivec2 size{540, 1170};  // window size in screen units (portrait phone)
    bool visible = true;         // false: a hidden window, for off-screen rendering
    bool resizable = true;
    bool vsync = true;
};

class Window;

struct WindowOpenResult {
    std::unique_ptr<Window> window;  // null on failure
    std::string error;               // why, when window is null
};

class Window {
public:
    // One window at a time. The error names the failing step (no display,
    // no GLES 3.0 context) so a log line can say what to fix.
    static WindowOpenResult Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Gathers pending input; call once per frame, then TakeEvents.
    void PollEvents();
    // The events gathered since the last call, oldest first.
    std::vector<InputEvent> TakeEvents();

    bool IsKeyDown(Key key) const;
    bool IsMouseDown(MouseButton button) const;
    glm::vec2 MousePosition() const;  // framebuffer pixels, lower-left origin

    glm::ivec2 FramebufferSize() const;  // pixels: what the renderer draws
    glm::ivec2 WindowSize() const;       // screen units: differs on high-DPI screens
    bool ShouldClose() const;
    void RequestClose();
    void SwapBuffers();

    // Maps a cursor position (screen units from the top-left, as the window
    // system reports it) to framebuffer pixels from the bottom-left.
    static glm::vec2 CursorToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

private:
    explicit Window(GLFWwindow* handle);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnScroll(GLFWwindow* w, double x, double y);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnClose(GLFWwindow* w);

    GLFWwindow* handle_;
    std::vector<InputEvent> events_;
    glm::vec2 mouse_{0.0f};
};

}  // namespace isle
