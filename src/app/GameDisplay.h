#pragma once
// The game's picture: a window with its GL context, the renderer and the
// scene view that draws a world into it (or, for screenshots, into an
// off-screen target of a fixed size). Open it before the scene is built, so
// that the world's screen size is right from the first layout; destroy it
// before the world goes (the view unhooks itself from the world).

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Renderer.h"
#include "platform/view/bridge/SceneView.h"
#include "platform/window/Window.h"

namespace isle {

class World;

struct GameDisplayOptions {
    glm::ivec2 windowSize{540, 1170};  // portrait phone
    bool visible = true;
    // Set: draw into an off-screen target of this size instead of the window.
    glm::ivec2 offscreenSize{0, 0};
    // Set: the screen's covered edges, in place of what the window reports
    // (to see a phone's notch and home indicator on a desktop).
    std::optional<SafeInsets> safeArea;
    render::RendererOptions renderer;
    // Set: Open does not wait for the renderer's shader programs, which build
    // while the caller builds its scene; FinishRenderer then says whether
    // they did. (A page's first picture comes that much sooner.)
    bool finishRendererLater = false;
};

class GameDisplay {
public:
    // Null, with the reason in `error`, when no window or renderer can be made.
    static std::unique_ptr<GameDisplay> Open(World& world, const GameDisplayOptions& options, std::string& error);
    ~GameDisplay();

    Window& window() { return *window_; }
    render::Renderer& renderer() { return *renderer_; }
    SceneView& view() { return *view_; }

    // Call once a frame before the world's frame. Makes the world's screen
    // and the view follow the current target (the window's framebuffer, or
    // the fixed off-screen size), pauses drawing while the GL context is
    // lost and rebuilds the renderer and the view's GPU copies when a lost
    // context comes back.
    void FollowTargetSize();
    // After Open with finishRendererLater: waits for the renderer's programs;
    // false, with the reason in `error`, when they did not build.
    bool FinishRenderer(std::string& error);
    bool offscreen() const { return offscreen_.x > 0; }

private:
    GameDisplay() = default;
    // `wait`: for the renderer's programs (else FinishRenderer does).
    bool CreateRenderer(bool wait, std::string& error);

    World* world_ = nullptr;
    render::RendererOptions rendererOptions_;
    int contextGeneration_ = 0;
    glm::ivec2 offscreen_{0, 0};
    std::optional<SafeInsets> safeArea_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<SceneView> view_;
};

}  // namespace isle
