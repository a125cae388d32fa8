#pragma once
// The game's window with an OpenGL ES 3.0 context: a desktop window (GLFW,
// GlfwWindow.cpp) or, in the browser, the page's canvas with a WebGL2
// context (BrowserWindow.cpp). The context is current on the creating
// thread for the window's whole life; create the Renderer after the window
// and destroy it before.
//
// Without a display (no DISPLAY under X11, no WebGL2 in the browser) Open
// fails with an error value, which is the engine's cue to run headless.
// Input arrives as InputEvents in framebuffer pixels with a lower-left
// origin (see InputEvents.h).

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/ext/vector_double2.hpp>

#include "platform/core/SafeInsets.h"
#include "platform/window/InputEvents.h"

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
    // The framebuffer's edges that the system draws over, in framebuffer
    // pixels: a phone's notch and home indicator in the browser (the page's
    // safe-area insets); none for a desktop window.
    SafeInsets SafeArea() const;
    bool ShouldClose() const;
    void RequestClose();
    void SwapBuffers();

    // A browser may take the GL context away (a phone under memory pressure,
    // a GPU reset) and hand a fresh one back later. While lost nothing may be
    // drawn; every restore bumps the generation, and all GL objects made
    // before it are gone. Desktop contexts are never lost.
    bool ContextLost() const;
    int ContextGeneration() const;

    // Maps a cursor position (screen units from the top-left, as the window
    // system reports it) to framebuffer pixels from the bottom-left.
    static glm::vec2 CursorToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

private:
    // What the toolchain's backend keeps (the GLFW handle, or the canvas's
    // context and its callbacks). Defined in the backend's .cpp file.
    struct Backend;
    explicit Window(std::unique_ptr<Backend> backend);
    void Push(const InputEvent& event) { events_.push_back(event); }

    std::unique_ptr<Backend> backend_;
    std::vector<InputEvent> events_;
    glm::vec2 mouse_{0.0f};
};

}  // namespace isle
