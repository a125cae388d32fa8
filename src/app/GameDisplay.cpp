#if ISLEFALL_HAS_VIEW

#include "app/GameDisplay.h"

#include "platform/core/World.h"

namespace isle {

std::unique_ptr<GameDisplay> GameDisplay::Open(World& world, const GameDisplayOptions& options, std::string& error) {
    std::unique_ptr<GameDisplay> d(new GameDisplay());
    d->world_ = &world;
    d->offscreen_ = options.offscreenSize;
    WindowOptions w;
    w.size = options.windowSize;
    w.visible = options.visible && !d->offscreen();
    WindowOpenResult opened = Window::Open(w);
    if (!opened.window) {
        error = opened.error;
        return nullptr;
    }
    d->window_ = std::move(opened.window);
    d->renderer_ = render::Renderer::Create();
    if (!d->renderer_) {
        error = "the GL context cannot run the renderer's shaders";
        return nullptr;
    }
    if (d->offscreen() && !d->renderer_->UseOffscreenTarget(d->offscreen_)) {
        error = "no off-screen target of " + std::to_string(d->offscreen_.x) + "x" + std::to_string(d->offscreen_.y);
        return nullptr;
    }
    d->view_ = std::make_unique<SceneView>(world, *d->renderer_);
    d->FollowTargetSize();
    return d;
}

GameDisplay::~GameDisplay() {
    // The view holds GPU meshes and the renderer GL objects: both go while
    // the window's context is still current.
    view_.reset();
    renderer_.reset();
    window_.reset();
}

void GameDisplay::FollowTargetSize() {
    const glm::ivec2 size = offscreen() ? offscreen_ : window_->FramebufferSize();
    view_->SetTargetSize(size);
    // A minimised window has no pixels: keep the last layout, draw nothing.
    view_->SetDrawing(size.x > 0 && size.y > 0);
    if (size.x > 0 && size.y > 0) world_->screen() = {size.x, size.y};
}

}  // namespace isle

#endif  // ISLEFALL_HAS_VIEW
