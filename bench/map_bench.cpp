// Building a round's island: cloning the first map's template (about 2,400
// block objects, each with its collider entering the physics world), hiding
// and showing the clone, and loading the template from its file.
// Run from the source tree's root: build/release/map_bench

#include <benchmark/benchmark.h>

#include "flow/BlockLayers.h"
#include "flow/Map.h"
#include "flow/StartupScene.h"
#include "gathering/Block.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"
#include "platform/view/ViewComponents.h"

namespace isle {
namespace {

void Prepare(World& world) {
    world.SetAssetRoot("assets");
    RegisterGameComponents(world.components());  // the islands carry breakables too
    RegisterBlockLayers(world.resources());
    PhysicsScene::Of(world);
}

// What a return to the home menu costs: a fresh clone of the loaded template.
void BM_CloneMap0(benchmark::State& state) {
    World world;
    Prepare(world);
    GameObject* map = world.resources().LoadTemplate("Maps/Map0");
    if (!map) {
        state.SkipWithError("Maps/Map0 did not load (run from the source tree's root)");
        return;
    }
    for (auto _ : state) {
        GameObject* clone = world.Instantiate(*map);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        world.Destroy(clone);
        world.FlushDestroyed();
        state.ResumeTiming();
    }
    state.counters["blocks"] = double(map->GetComponentsInChildren<Block>(true).size());
}
BENCHMARK(BM_CloneMap0)->Unit(benchmark::kMillisecond);

// A fresh clone hides itself on its first frame and is shown when the round
// starts: every block's collider leaves the physics world and comes back.
void BM_HideAndShowMap0(benchmark::State& state) {
    World world;
    Prepare(world);
    GameObject* map = world.resources().LoadTemplate("Maps/Map0");
    GameObject* clone = map ? world.Instantiate(*map) : nullptr;
    if (!clone) {
        state.SkipWithError("Maps/Map0 did not load (run from the source tree's root)");
        return;
    }
    for (auto _ : state) {
        clone->SetActive(false);
        clone->SetActive(true);
    }
}
BENCHMARK(BM_HideAndShowMap0)->Unit(benchmark::kMillisecond);

// The round's start alone: the hidden clone shown, every block's collider
// back in the physics world (the budget is 8 ms, one frame at 120 Hz).
void BM_ShowMap0(benchmark::State& state) {
    World world;
    Prepare(world);
    GameObject* map = world.resources().LoadTemplate("Maps/Map0");
    GameObject* clone = map ? world.Instantiate(*map) : nullptr;
    if (!clone) {
        state.SkipWithError("Maps/Map0 did not load (run from the source tree's root)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        clone->SetActive(false);
        state.ResumeTiming();
        clone->SetActive(true);
    }
}
BENCHMARK(BM_ShowMap0)->Unit(benchmark::kMillisecond);

// The first use of a map in a process: reading and expanding its file.
void BM_LoadMap0(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        Prepare(*world);
        state.ResumeTiming();
        benchmark::DoNotOptimize(world->resources().LoadTemplate("Maps/Map0"));
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMap0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace isle

BENCHMARK_MAIN();
