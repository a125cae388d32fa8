// The window in a browser: the page's <canvas id="canvas"> with a WebGL2
// context, input from the DOM's key, mouse and touch events. Built by the
// web toolchain only, in place of GlfwWindow.cpp.
//
// Why not the toolchain's GLFW emulation: it turns every touch into a mouse
// click and drops touch moves, so two thumbs on two joysticks would be one
// jumping cursor. Reading the DOM directly gives each finger its own id.

#include "platform/window/Window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include <glm/common.hpp>

#include "platform/core/Log.h"

namespace isle {
namespace {

constexpr const char* kCanvas = "#canvas";
// Phones report device pixel ratios of 3 and more; beyond 2 the extra
// pixels cost fill rate without a visible gain at arm's length.
constexpr double kMaxPixelRatio = 2.0;

// KeyboardEvent.code names the physical key, whatever the layout: WASD
// stays under the left hand on every keyboard, like GLFW's key codes.
Key KeyFromCode(const char* code) {
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return Key(int(Key::A) + (code[3] - 'A'));
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
        return Key(int(Key::Digit0) + (code[5] - '0'));
    struct Named {
        const char* code;
        Key key;
    };
    static constexpr Named named[] = {
        {"Space", Key::Space},       {"Escape", Key::Escape},         {"Enter", Key::Enter},
        {"Tab", Key::Tab},           {"Backspace", Key::Backspace},   {"ArrowRight", Key::Right},
        {"ArrowLeft", Key::Left},    {"ArrowDown", Key::Down},        {"ArrowUp", Key::Up},
        {"ShiftLeft", Key::LeftShift}, {"ControlLeft", Key::LeftControl}, {"AltLeft", Key::LeftAlt},
    };
    for (const Named& n : named)
        if (std::strcmp(code, n.code) == 0) return n.key;
    return Key::Unknown;
}

// The canvas's top-left in the page's client (viewport) coordinates: mouse
// releases are followed on the whole window, so their positions are turned
// into canvas positions here rather than taken relative to their target.
EM_JS(void, isle_canvas_origin, (double* out), {
    var c = document.getElementById('canvas');
    var r = c ? c.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
});

// The page's safe-area insets (env(safe-area-inset-*), measured on the
// page's hidden #safe-area probe) as far as they fall on the canvas: left,
// right, top, bottom, in CSS pixels from the canvas's own edges.
EM_JS(void, isle_safe_area, (double* out), {
    var probe = document.getElementById('safe-area');
    var c = document.getElementById('canvas');
    var o = out >> 3;
    for (var i = 0; i < 4; ++i) HEAPF64[o + i] = 0;
    if (!probe || !c) return;
    var s = getComputedStyle(probe);
    var r = c.getBoundingClientRect();
    var w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
    var px = function(v) { var n = parseFloat(v); return isFinite(n) && n > 0 ? n : 0; };
    HEAPF64[o] = Math.max(0, px(s.paddingLeft) - r.left);
    HEAPF64[o + 1] = Math.max(0, px(s.paddingRight) - (w - r.right));
    HEAPF64[o + 2] = Math.max(0, px(s.paddingTop) - r.top);
    HEAPF64[o + 3] = Math.max(0, px(s.paddingBottom) - (h - r.bottom));
});

// Whether the canvas's CSS box may have changed since the last ask (a
// rotated phone, a resized window, a zoom): reading its size forces the
// page's layout, which is too dear to do every frame on a phone. A canvas
// that cannot be watched is read every frame.
//
// The safe-area probe is watched the same way: it is pinned to the viewport
// and padded by the insets, so its content box changes exactly when they or
// the viewport do (a rotation, insets the browser settles after load).
// Reading it means a style recalculation, a slow frame on a phone; without a
// ResizeObserver it is read every 30 frames.
EM_JS(void, isle_watch_canvas_size, (), {
    Module['isleCanvasResized'] = true;
    Module['isleInsetsMoved'] = true;
    var mark = function() { Module['isleCanvasResized'] = true; };
    var c = document.getElementById('canvas');
    var probe = document.getElementById('safe-area');
    if (typeof ResizeObserver === 'function') {
        if (c) new ResizeObserver(mark).observe(c);
        if (probe) new ResizeObserver(function() { Module['isleInsetsMoved'] = true; }).observe(probe);
    }
    if (!c || typeof ResizeObserver !== 'function') Module['isleCanvasUnwatched'] = true;
    if (!probe || typeof ResizeObserver !== 'function') Module['isleInsetsUnwatched'] = true;
    window.addEventListener('resize', mark);
});

// 1 when the insets may have moved since the last ask, 0 when not, -1 when
// the probe cannot be watched (the caller polls instead).
EM_JS(int, isle_take_insets_moved, (), {
    if (Module['isleInsetsUnwatched']) return -1;
    var moved = Module['isleInsetsMoved'];
    Module['isleInsetsMoved'] = false;
    return moved ? 1 : 0;
});

EM_JS(int, isle_take_canvas_resized, (), {
    var resized = Module['isleCanvasResized'] || Module['isleCanvasUnwatched'];
    Module['isleCanvasResized'] = false;
    return resized ? 1 : 0;
});

glm::dvec2 CanvasOrigin() {
    double origin[2] = {0.0, 0.0};
    isle_canvas_origin(origin);
    return {origin[0], origin[1]};
}

}  // namespace

struct Window::Backend {
    Window* self = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    glm::ivec2 framebuffer{0};
    glm::dvec2 css{0.0};
    double pixelRatio = 0.0;  // the page's, when the CSS size was last read
    std::set<int> keysDown;
    int mouseButtons = 0;
    bool lost = false;
    int generation = 0;
    SafeInsets safeArea;  // framebuffer pixels
    int framesToInsets = 0;

    // Insets change with the phone's orientation, and the browser may settle
    // them a little after load: read them when the probe says they moved,
    // or now and then where it cannot say.
    void FollowSafeArea(bool now) {
        const int moved = isle_take_insets_moved();
        if (moved < 0) {
            if (!now && --framesToInsets > 0) return;
            framesToInsets = 30;
        } else if (!now && moved == 0) {
            return;
        }
        double in[4] = {0, 0, 0, 0};
        isle_safe_area(in);
        const glm::dvec2 scale = glm::dvec2(framebuffer) / glm::max(css, glm::dvec2(1.0));
        safeArea = {float(in[0] * scale.x), float(in[1] * scale.x), float(in[2] * scale.y), float(in[3] * scale.y)};
    }

    // Sizes the canvas's backbuffer to its CSS box times the capped pixel
    // ratio. True when the size changed.
    bool FollowCssSize() {
        double w = 0, h = 0;
        emscripten_get_element_css_size(kCanvas, &w, &h);
        pixelRatio = emscripten_get_device_pixel_ratio();
        const double ratio = std::min(pixelRatio, kMaxPixelRatio);
        const glm::ivec2 want{std::max(1, int(std::lround(w * ratio))), std::max(1, int(std::lround(h * ratio)))};
        css = {w, h};
        if (want == framebuffer) return false;
        emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
        framebuffer = want;
        return true;
    }

    // A position in CSS pixels from the canvas's top-left, as framebuffer
    // pixels from its lower-left.
    glm::vec2 ToFramebuffer(double x, double y) const {
        return CursorToFramebuffer({x, y}, glm::ivec2(glm::max(css, glm::dvec2(1.0))), framebuffer);
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
        Backend* b = static_cast<Backend*>(user);
        const Key key = KeyFromCode(e->code);
        if (key == Key::Unknown) return EM_FALSE;  // leave the browser's own keys alone
        InputEvent ev;
        ev.key = key;
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
            ev.type = InputEvent::Type::KeyDown;
            ev.repeat = e->repeat;
            b->keysDown.insert(int(key));
        } else {
            ev.type = InputEvent::Type::KeyUp;
            b->keysDown.erase(int(key));
        }
        b->self->Push(ev);
        // Arrows and space would scroll the page.
        return EM_TRUE;
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        Backend* b = static_cast<Backend*>(user);
        InputEvent ev;
        const glm::dvec2 origin = CanvasOrigin();
        ev.position = b->ToFramebuffer(double(e->clientX) - origin.x, double(e->clientY) - origin.y);
        b->self->mouse_ = ev.position;
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            ev.type = InputEvent::Type::MouseMove;
        } else {
            if (e->button > 2) return EM_FALSE;
            // DOM buttons: 0 left, 1 middle, 2 right.
            ev.button = e->button == 0 ? MouseButton::Left : e->button == 1 ? MouseButton::Middle : MouseButton::Right;
            const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
            ev.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            if (down) b->mouseButtons |= 1 << int(ev.button);
            else b->mouseButtons &= ~(1 << int(ev.button));
        }
        b->self->Push(ev);
        return EM_TRUE;
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        Backend* b = static_cast<Backend*>(user);
        const glm::dvec2 origin = CanvasOrigin();
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            InputEvent ev;
            ev.finger = int(t.identifier);
            ev.position = b->ToFramebuffer(double(t.clientX) - origin.x, double(t.clientY) - origin.y);
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART: ev.type = InputEvent::Type::TouchDown; break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE: ev.type = InputEvent::Type::TouchMove; break;
                case EMSCRIPTEN_EVENT_TOUCHEND: ev.type = InputEvent::Type::TouchUp; break;
                default: ev.type = InputEvent::Type::TouchCancel; break;
            }
            b->self->Push(ev);
        }
        // Handled: no emulated mouse clicks afterwards, no scrolling or zooming.
        return EM_TRUE;
    }

    // The tab hidden, the page left for another app, the window blurred: the
    // browser may never send the ups of what was held then.
    void LoseFocus() {
        keysDown.clear();
        mouseButtons = 0;
        InputEvent ev;
        ev.type = InputEvent::Type::FocusLost;
        self->Push(ev);
    }

    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
        static_cast<Backend*>(user)->LoseFocus();
        return EM_FALSE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        if (e->hidden) static_cast<Backend*>(user)->LoseFocus();
        return EM_FALSE;
    }

    static EM_BOOL OnContextLost(int, const void*, void* user) {
        Backend* b = static_cast<Backend*>(user);
        b->lost = true;
        log::Warn("The browser took the WebGL context away: drawing pauses until it comes back");
        // Handled: tells the browser we want the context restored.
        return EM_TRUE;
    }

    static EM_BOOL OnContextRestored(int, const void*, void* user) {
        Backend* b = static_cast<Backend*>(user);
        b->lost = false;
        ++b->generation;
        log::Info("The WebGL context is back: rebuilding what the GPU held");
        return EM_TRUE;
    }
};

WindowOpenResult Window::Open(const WindowOptions&) {
    auto backend = std::make_unique<Backend>();
    // The backbuffer's size is set before the context exists: resizing a
    // canvas that has one makes the browser build its drawing buffer again,
    // which cost tens of milliseconds before the first frame.
    backend->FollowCssSize();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // fill rate matters more on phones
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer is plain GLES 3.0 and asks for the few extensions it uses
    // itself. By default the toolchain turns on every extension the browser
    // offers, one call each, some of which set up work in the GPU process:
    // that cost tens of milliseconds before the first picture.
    attrs.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0)
        return {nullptr, "this browser offers no WebGL2 context (error " + std::to_string(int(context)) + ")"};
    emscripten_webgl_make_context_current(context);

    backend->context = context;
    std::unique_ptr<Window> window(new Window(std::move(backend)));
    return {std::move(window), {}};
}

Window::Window(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    Backend* b = backend_.get();
    b->self = this;
    isle_watch_canvas_size();
    b->FollowCssSize();
    b->FollowSafeArea(true);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b, EM_TRUE, Backend::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b, EM_TRUE, Backend::OnKey);
    emscripten_set_mousedown_callback(kCanvas, b, EM_TRUE, Backend::OnMouse);
    // Releases and moves are followed outside the canvas too, so a drag that
    // leaves it still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b, EM_TRUE, Backend::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b, EM_TRUE, Backend::OnMouse);
    emscripten_set_touchstart_callback(kCanvas, b, EM_TRUE, Backend::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, b, EM_TRUE, Backend::OnTouch);
    emscripten_set_touchend_callback(kCanvas, b, EM_TRUE, Backend::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, b, EM_TRUE, Backend::OnTouch);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b, EM_TRUE, Backend::OnBlur);
    emscripten_set_visibilitychange_callback(b, EM_TRUE, Backend::OnVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, b, EM_TRUE, Backend::OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, b, EM_TRUE, Backend::OnContextRestored);
}

Window::~Window() {
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(backend_->context);
}

void Window::PollEvents() {
    // DOM events arrive between frames by themselves; what is left to poll
    // is the canvas's size (a rotated phone, a resized browser window).
    // (A new pixel ratio alone, a window moved to another screen, resizes no box.)
    const bool look = isle_take_canvas_resized() || emscripten_get_device_pixel_ratio() != backend_->pixelRatio;
    const bool resized = look && backend_->FollowCssSize();
    backend_->FollowSafeArea(resized);
    if (resized) {
        InputEvent e;
        e.type = InputEvent::Type::Resize;
        e.size = backend_->framebuffer;
        Push(e);
    }
}

bool Window::IsKeyDown(Key key) const { return backend_->keysDown.count(int(key)) > 0; }
bool Window::IsMouseDown(MouseButton button) const { return (backend_->mouseButtons >> int(button)) & 1; }
glm::ivec2 Window::FramebufferSize() const { return backend_->framebuffer; }
glm::ivec2 Window::WindowSize() const { return glm::ivec2(backend_->css); }
SafeInsets Window::SafeArea() const { return backend_->safeArea; }
// A page is closed by the browser, never by the game.
bool Window::ShouldClose() const { return false; }
void Window::RequestClose() {}
// The browser shows the frame when the animation-frame callback returns.
void Window::SwapBuffers() {}
bool Window::ContextLost() const { return backend_->lost || emscripten_is_webgl_context_lost(backend_->context); }
int Window::ContextGeneration() const { return backend_->generation; }

}  // namespace isle
