// Frame cost of the real game on screen: a round on the first map rendered
// off-screen at phone sizes (the whole frame: game, frame building, drawing,
// and waiting for the GPU), the frame building alone, and the cost of hiding
// and showing a whole map's blocks as Home and Play do. Counters: draw calls
// per frame and the process's resident memory with the window open.
//
//   xvfb-run -a -s "-screen 0 720x1560x24" frame_bench
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 720x1560x24" frame_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "flow/Game.h"
#include "flow/Map.h"
#include "flow/StartupScene.h"
#include "platform/core/World.h"
#include "platform/render/BlockWorldMesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/view/BlockRenderer.h"
#include "platform/view/ViewComponents.h"
#include "platform/view/ViewRegistry.h"
#include "platform/view/bridge/SceneView.h"
#include "platform/window/Window.h"
#include "ui/MenuHome.h"

namespace {

using namespace isle;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The game in a round on Map0, three seconds after Play, drawn at `size`.
struct Round {
    std::unique_ptr<Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<SceneView> view;

    bool Open(glm::ivec2 size, std::string& error) {
        WindowOptions options;
        options.visible = false;
        WindowOpenResult opened = Window::Open(options);
        // A display made by `xvfb-run -a` next to another one may need a moment.
        for (int attempt = 0; attempt < 5 && !opened.window; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            opened = Window::Open(options);
        }
        if (!opened.window) {
            error = opened.error;
            return false;
        }
        window = std::move(opened.window);
        renderer = render::Renderer::Create();
        if (!renderer || !renderer->UseOffscreenTarget(size)) {
            error = "no renderer";
            return false;
        }
        world = std::make_unique<World>();
        world->SetAssetRoot("assets");
        world->screen() = {size.x, size.y};
        view = std::make_unique<SceneView>(*world, *renderer);
        view->SetTargetSize(size);
        RegisterViewComponents(world->components());
        BuildStartupScene(*world);
        view->SetDrawing(false);
        Frames(60);
        Game* game = QVBehaviour::GAME.get();
        if (!game || !game->menuHome || !game->menuHome->bPlay || !game->menuHome->bPlay->Click()) {
            error = "Play did not respond";
            return false;
        }
        Frames(180);
        view->SetDrawing(true);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0f / 60.0f);
    }
    ~Round() {
        view.reset();
        if (world) world->Quit();
        world.reset();
        renderer.reset();
        window.reset();
    }
};

void BM_RoundFrame(benchmark::State& state) {
    Round round;
    std::string error;
    if (!round.Open({int(state.range(0)), int(state.range(1))}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        round.world->Frame(1.0f / 60.0f);
        round.renderer->Finish();
    }
    state.counters["draw_calls"] = round.renderer->LastFrameStats().drawCalls;
    state.counters["triangles"] = double(round.renderer->LastFrameStats().triangles);
    state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_RoundFrame)->Args({720, 1280})->Args({720, 1560})->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's frame and the frame description, without drawing.
void BM_RoundFrameWithoutDrawing(benchmark::State& state) {
    Round round;
    std::string error;
    if (!round.Open({720, 1280}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    round.view->SetDrawing(false);
    for (auto _ : state) round.world->Frame(1.0f / 60.0f);
    state.counters["items"] = double(round.view->lastFrame().items.size());
}
BENCHMARK(BM_RoundFrameWithoutDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

// The round's map hidden (a drawn frame without it, as Home shows) and shown
// again (a drawn frame with it): every block leaves and comes back, and the
// chunks they touched are re-meshed twice. Most of the time is the objects'
// own deactivation (colliders and all); BM_BlockCellsHideAndShow is the
// block world's share.
void BM_MapHideAndShow(benchmark::State& state) {
    Round round;
    std::string error;
    if (!round.Open({720, 1280}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Map* map = QVBehaviour::GAME ? QVBehaviour::GAME->map() : nullptr;
    if (!map) {
        state.SkipWithError("no map in the round");
        return;
    }
    GameObject& o = map->gameObject();
    int rebuilt = 0;
    for (auto _ : state) {
        o.SetActive(false);
        round.view->Render();
        rebuilt = round.renderer->LastFrameStats().chunksRebuilt;
        o.SetActive(true);
        round.view->Render();
        round.renderer->Finish();
    }
    state.counters["chunks_rebuilt"] = rebuilt;
    state.counters["blocks"] = double(round.view->blocks().BlockCount());
}
BENCHMARK(BM_MapHideAndShow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two edits on the block world alone: BlockRenderers leaving and
// coming back (the registry), and the view's sync into the block mesh, with
// its re-meshing, but no drawing.
void BM_BlockCellsHideAndShow(benchmark::State& state) {
    World world;
    RegisterViewComponents(world.components());
    GameObject& map = world.CreateObject("map");
    for (int z = -20; z < 20; ++z)
        for (int x = -15; x < 15; ++x)
            for (int y = -2; y < 0; ++y) {
                GameObject& b = world.CreateObject("b", &map);
                b.transform().SetPosition({float(x), float(y) + 0.5f, float(z)});
                b.AddComponent<BlockRenderer>().look = y == -1 ? "grass" : "dirt";
            }
    ViewRegistry& registry = ViewRegistry::Of(world);
    registry.SetTrackChanges(true);
    render::BlockWorldMesh mesh;
    auto sync = [&] {
        for (glm::ivec3 c : registry.TakeChangedCells()) {
            if (registry.LookAt(c))
                mesh.SetBlock(c, render::block::Grass);
            else
                mesh.ClearBlock(c);
        }
        return mesh.RebuildDirty();
    };
    sync();
    int rebuilt = 0;
    for (auto _ : state) {
        map.SetActive(false);
        rebuilt = sync();
        map.SetActive(true);
        sync();
    }
    state.counters["blocks"] = double(registry.blockCount());
    state.counters["chunks_rebuilt"] = rebuilt;
}
BENCHMARK(BM_BlockCellsHideAndShow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
