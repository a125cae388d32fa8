// render_demo: shows the renderer's showcase island in a window, or renders
// one frame off-screen and writes it as a PNG.
//
//   render_demo [--screenshot out.png] [--size WxH] [--time SECONDS] [--view 0|1]
//
// Without --screenshot it opens a window and animates until closed (Escape).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/content/Image.h"
#include "platform/core/Log.h"
#include "platform/render/DemoScene.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace {

// Accepts 1 to 8192 on each side and writes size only on success, so a failed parse leaves the
// default alone. "640x480" gives {640, 480}; "0x480", "9000x480" and "640" are refused.
bool ParseSize(const std::string& text, glm::ivec2& size) {
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    size = {w, h};
    return true;
}

// Returns the exit code itself, so callers can write `return Usage()`; 2 marks bad arguments,
// while failures at run time give 1.
int Usage() {
    std::fprintf(stderr, "usage: render_demo [--screenshot out.png] [--size WxH] [--time SECONDS] [--view 0|1]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace isle;
    std::string screenshot;
    glm::ivec2 size{540, 1170};
    // Used for the screenshot alone; the window takes its time from the clock.
    float time = 1.25f;
    int view = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value matches no branch and ends in the usage
        // text, as an unknown one does.
        const bool hasValue = i + 1 < argc;
        if (arg == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], size)) return Usage();
        } else if (arg == "--view" && hasValue) {
            view = std::atoi(argv[++i]);
        } else if (arg == "--time" && hasValue) {
            time = std::strtof(argv[++i], nullptr);
        } else {
            return Usage();
        }
    }

    WindowOptions options;
    options.title = "Islefall render demo";
    options.size = size;
    // A screenshot run opens a window too, but a hidden one, so a failure to open it ends either
    // mode.
    options.visible = screenshot.empty();
    WindowOpenResult opened = Window::Open(options);
    if (!opened.window) {
        log::Error("render_demo: " + opened.error);
        return 1;
    }
    Window& window = *opened.window;
    auto renderer = render::Renderer::Create();
    if (!renderer) return 1;
    render::DemoScene scene(*renderer);
    render::RenderFrame frame;

    if (!screenshot.empty()) {
        // Chosen before rendering, since the pixels are read back after it.
        if (!renderer->UseOffscreenTarget(size)) return 1;
        scene.Fill(frame, time, size, view);
        renderer->Render(frame, size);
        // Read after Render, so the counts belong to the frame just drawn.
        const auto& stats = renderer->LastFrameStats();
        std::printf("%dx%d: %d draw calls, %llu triangles, %zu blocks, %zu faces\n", size.x, size.y, stats.drawCalls,
                    static_cast<unsigned long long>(stats.triangles), scene.World().BlockCount(),
                    scene.World().FaceCount());
        return WritePng(renderer->ReadPixels(), screenshot) ? 0 : 1;
    }

    const auto start = std::chrono::steady_clock::now();
    while (!window.ShouldClose()) {
        window.PollEvents();
        // Escape only asks for the close: this pass still draws its frame, and the loop condition
        // then ends it.
        for (const InputEvent& e : window.TakeEvents())
            if (e.type == InputEvent::Type::KeyDown && e.key == Key::Escape) window.RequestClose();
        // The steady clock never jumps when the system time is changed, so the animation runs
        // evenly from 0.
        const float now = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        // Asked anew each frame, so the picture follows a resized window.
        const glm::ivec2 fb = window.FramebufferSize();
        scene.Fill(frame, now, fb, view);
        renderer->Render(frame, fb);
        window.SwapBuffers();
    }
    return 0;
}
