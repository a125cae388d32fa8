/*
 * Drives a world that is already built, frame after frame, until something ends the run. The
 * headless and windowed loops share one shape: test the end conditions, tell the recorder the
 * frame's length, then advance the world by that same length. The windowed loop also feeds window
 * events in before the frame, and does sound, glyphs and the buffer swap after it. The screenshot
 * loop works out beforehand which frame is its last, and its exit status depends on the PNG being
 * written.
 */
#include "app/RunModes.h"

#include <algorithm>
#include <chrono>
#include <memory>

#if ISLEFALL_HAS_VIEW
#include "app/GameDisplay.h"
#endif
#include "app/RecordedInput.h"
#include "app/Recording.h"
#include "platform/content/Image.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#if ISLEFALL_HAS_VIEW
#include "platform/render/Font.h"
#include "platform/render/GlyphWarmup.h"
#endif

namespace isle {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;

// Without --seconds this never ends a run. The limit is tested before a frame, so the frame that
// reaches it still runs whole.
bool OutOfTime(const World& world, const Options& options) {
    return options.seconds && world.time().time >= *options.seconds;
}

}  // namespace

int RunHeadless(World& world, const Options& options, const StopRequested& stop, Recorder* recorder) {
    while (!stop() && !world.quitRequested() && !OutOfTime(world, options)) {
        if (recorder) recorder->BeginFrame(world, kFixedFrame);
        world.Frame(kFixedFrame);
    }
    return 0;
}

#if ISLEFALL_HAS_VIEW
int RunWindowed(World& world, GameDisplay& display, AudioOutput& audio, const Options& options,
                const StopRequested& stop, Recorder* recorder) {
    Window& window = display.window();
    PointerEvents* events = nullptr;
    if (recorder) {
        // The raw pointer is taken before ownership moves into the recording source; the loop
        // feeds the same object through it, so that source must outlive the loop.
        auto owned = std::make_unique<PointerEvents>();
        events = owned.get();
        Input::Of(world).EmplaceSource<RecordingSource>(std::move(owned), *recorder);
    } else {
        events = &Input::Of(world).EmplaceSource<PointerEvents>();
    }
    PointerEvents& pointer = *events;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double (*ms)() = [] { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); };
    // Frames whose work ends within 6 ms rasterise, in what is left of that,
    // glyphs that texts will ask for later.
    render::GlyphWarmup glyphWarmup(6.0);
    while (!stop() && !world.quitRequested() && !window.ShouldClose() && !OutOfTime(world, options)) {
        window.PollEvents();
        for (const InputEvent& e : window.TakeEvents()) pointer.Feed(e);
        display.FollowTargetSize();
        const Clock::time_point now = Clock::now();
        // A stall of 3 s advances the game by 0.1 s; `last` still moves to the real time, so the
        // rest is not made up later.
        const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kLongestFrame);
        last = now;
        const double frameStart = ms();
        if (recorder) recorder->BeginFrame(world, dt);
        world.Frame(dt);
        audio.Update();
        glyphWarmup.Spend(display.renderer().TextFont(), frameStart, ms);
        window.SwapBuffers();
    }
    return 0;
}

int RunScreenshot(World& world, GameDisplay& display, const Options& options) {
    const double seconds = options.seconds.value_or(kScreenshotSeconds);
    SceneView& view = display.view();
    // Frames are built every step (the game runs as always) but only the last is drawn.
    for (;;) {
        // Looks one step ahead: for 1 s, the frame entered at 59/60 s is the last. The 1e-6
        // absorbs rounding in the summed time, which could otherwise cost an extra frame. Even a
        // limit of 0 draws one frame.
        const bool last = world.time().time + kFixedFrame >= seconds - 1e-6 || world.quitRequested();
        view.SetDrawing(last);
        world.Frame(kFixedFrame);
        if (last) break;
    }
    const auto& stats = display.renderer().LastFrameStats();
    log::Info("screenshot " + options.screenshot.string() + ": " + std::to_string(view.targetSize().x) + "x" +
              std::to_string(view.targetSize().y) + " at " + std::to_string(world.time().time) + " s, " +
              std::to_string(stats.drawCalls) + " draw calls, " + std::to_string(stats.triangles) + " triangles");
    return WritePng(display.renderer().ReadPixels(), options.screenshot) ? 0 : 1;
}

#endif  // ISLEFALL_HAS_VIEW

}  // namespace isle
