#if ISLEFALL_HAS_VIEW

#include "app/GameDisplay.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

std::unique_ptr<GameDisplay> GameDisplay::Open(World& world, const GameDisplayOptions& options, std::string& error) {
    std::unique_ptr<GameDisplay> d(new GameDisplay());
    d->world_ = &world;
    d->offscreen_ = options.offscreenSize;
    d->safeArea_ = options.safeArea;
    WindowOptions w;
    w.size = options.windowSize;
    w.visible = options.visible && !d->offscreen();
    WindowOpenResult opened = Window::Open(w);
    if (!opened.window) {
        error = opened.error;
        return nullptr;
    }
    d->window_ = std::move(opened.window);
    d->rendererOptions_ = options.renderer;
    d->contextGeneration_ = d->window_->ContextGeneration();
    if (!d->CreateRenderer(!options.finishRendererLater, error)) return nullptr;
    d->FollowTargetSize();
    return d;
}

bool GameDisplay::CreateRenderer(bool wait, std::string& error) {
    renderer_ = wait ? render::Renderer::Create(rendererOptions_) : render::Renderer::Start(rendererOptions_);
    if (!renderer_) {
        error = "the GL context cannot run the renderer's shaders";
        return false;
    }
    if (offscreen() && !renderer_->UseOffscreenTarget(offscreen_)) {
        error = "no off-screen target of " + std::to_string(offscreen_.x) + "x" + std::to_string(offscreen_.y);
        renderer_.reset();
        return false;
    }
    view_ = std::make_unique<SceneView>(*world_, *renderer_);
    return true;
}

GameDisplay::~GameDisplay() {
    // The view holds GPU meshes and the renderer GL objects: both go while
    // the window's context is still current.
    view_.reset();
    renderer_.reset();
    window_.reset();
}

bool GameDisplay::FinishRenderer(std::string& error) {
    if (renderer_ && renderer_->FinishPrograms()) return true;
    error = "the GL context cannot run the renderer's shaders";
    return false;
}

void GameDisplay::FollowTargetSize() {
    if (window_->ContextGeneration() != contextGeneration_ && !window_->ContextLost()) {
        // Every GL name the renderer and the view held died with the old
        // context: build both again on the new one.
        contextGeneration_ = window_->ContextGeneration();
        view_.reset();
        renderer_.reset();
        std::string error;
        if (!CreateRenderer(true, error)) log::Error("The restored GL context is unusable: " + error);
    }
    const glm::ivec2 size = offscreen() ? offscreen_ : window_->FramebufferSize();
    if (size.x > 0 && size.y > 0) world_->screen() = {size.x, size.y};
    world_->safeInsets() = safeArea_ ? *safeArea_ : window_->SafeArea();
    if (!view_) return;
    view_->SetTargetSize(size);
    // A minimised window has no pixels: keep the last layout, draw nothing.
    // Neither while the context is lost.
    view_->SetDrawing(size.x > 0 && size.y > 0 && !window_->ContextLost());
}

}  // namespace isle

#endif  // ISLEFALL_HAS_VIEW
