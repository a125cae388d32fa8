// Frame times of the renderer on the showcase island (a few thousand blocks,
// eight figures, labels, HUD), off-screen at phone resolutions. Under
// llvmpipe set LP_NUM_THREADS before starting to choose its thread count:
//
//   xvfb-run -a -s "-screen 0 720x1280x24" render_bench
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 720x1280x24" render_bench
//
// "naive" draws every block as one instanced cube, for comparison with
// meshing only the exposed faces.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <glm/ext/matrix_transform.hpp>

#include "platform/render/DemoScene.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace {

using namespace isle;
using namespace isle::render;

std::unique_ptr<Window> g_window;
std::unique_ptr<Renderer> g_renderer;
std::unique_ptr<DemoScene> g_scene;

void ReportStats(benchmark::State& state) {
    const FrameStats& stats = g_renderer->LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = double(stats.triangles);
}

void BM_DemoFrame(benchmark::State& state) {
    const glm::ivec2 size{int(state.range(0)), int(state.range(1))};
    g_renderer->UseOffscreenTarget(size);
    RenderFrame frame;
    float time = 0.0f;
    for (auto _ : state) {
        g_scene->Fill(frame, time, size);
        g_renderer->Render(frame, size);
        g_renderer->Finish();
        time += 1.0f / 60.0f;
    }
    ReportStats(state);
}

void BM_NaiveCubes(benchmark::State& state) {
    const glm::ivec2 size{int(state.range(0)), int(state.range(1))};
    g_renderer->UseOffscreenTarget(size);
    // Same camera, figures and HUD, but the blocks as instanced whole cubes.
    RenderFrame frame;
    g_scene->Fill(frame, 0.0f, size);
    frame.blocks = nullptr;
    static const MeshId cube = g_renderer->UploadMesh(MakeBox(glm::vec3(1.0f), Paint(0.5f, 0.7f, 0.3f)));
    BlockWorldMesh& world = g_scene->World();
    for (int y = -3; y < 9; ++y)
        for (int z = -40; z < 40; ++z)
            for (int x = -40; x < 40; ++x)
                if (world.GetBlock({x, y, z}))
                    frame.items.push_back(
                        {cube, glm::translate(glm::mat4(1.0f), glm::vec3(float(x), float(y), float(z)) + 0.5f)});
    for (auto _ : state) {
        g_renderer->Render(frame, size);
        g_renderer->Finish();
    }
    ReportStats(state);
}

void BM_WithoutBlocks(benchmark::State& state) {
    // What the two above share: sky, sea, figures, labels and HUD, no blocks.
    // Both ratios' floor: the blocks are the only part they draw differently.
    const glm::ivec2 size{int(state.range(0)), int(state.range(1))};
    g_renderer->UseOffscreenTarget(size);
    RenderFrame frame;
    g_scene->Fill(frame, 0.0f, size);
    frame.blocks = nullptr;
    for (auto _ : state) {
        g_renderer->Render(frame, size);
        g_renderer->Finish();
    }
    ReportStats(state);
}

void BM_FrameAfterBlockEdit(benchmark::State& state) {
    // Breaking and restoring one block per frame: one chunk re-meshed and the
    // block buffer re-uploaded each time.
    const glm::ivec2 size{720, 1280};
    g_renderer->UseOffscreenTarget(size);
    RenderFrame frame;
    g_scene->Fill(frame, 0.0f, size);
    BlockWorldMesh& world = g_scene->World();
    bool present = true;
    for (auto _ : state) {
        if (present)
            world.SetVisible({3, 1, 2}, false);
        else
            world.SetVisible({3, 1, 2}, true);
        present = !present;
        g_renderer->Render(frame, size);
        g_renderer->Finish();
    }
    ReportStats(state);
}

void BM_RemeshWholeIsland(benchmark::State& state) {
    // CPU only: a fresh world meshing every chunk, as when a map loads.
    std::vector<std::pair<glm::ivec3, BlockKind>> cells;
    BlockWorldMesh& world = g_scene->World();
    for (int y = -3; y < 9; ++y)
        for (int z = -40; z < 40; ++z)
            for (int x = -40; x < 40; ++x)
                if (auto k = world.GetBlock({x, y, z})) cells.push_back({{x, y, z}, *k});
    for (auto _ : state) {
        BlockWorldMesh fresh;
        for (const auto& [cell, kind] : cells) fresh.SetBlock(cell, kind);
        benchmark::DoNotOptimize(fresh.RebuildDirty());
    }
    state.counters["blocks"] = double(cells.size());
}

BENCHMARK(BM_DemoFrame)->Args({720, 1280})->Args({720, 1560})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_NaiveCubes)->Args({720, 1280})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WithoutBlocks)->Args({720, 1280})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameAfterBlockEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RemeshWholeIsland)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    WindowOptions options;
    options.visible = false;
    options.size = {64, 64};
    options.vsync = false;
    WindowOpenResult opened = Window::Open(options);
    if (!opened.window) {
        std::fprintf(stderr, "render_bench: %s\n", opened.error.c_str());
        return 1;
    }
    g_window = std::move(opened.window);
    g_renderer = Renderer::Create();
    if (!g_renderer) return 1;
    g_scene = std::make_unique<DemoScene>(*g_renderer);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene.reset();
    g_renderer.reset();
    g_window.reset();
    return 0;
}
