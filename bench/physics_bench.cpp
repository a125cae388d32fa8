// Physics backend cost on an island-sized scene (bench/PhysicsIsland.h).
// Run a Release build: ./physics_bench [--benchmark_filter=...]
// bench/round_bench compares the step with raw Bullet in one run.

#include <benchmark/benchmark.h>

#include <cmath>

#include "PhysicsIsland.h"

namespace isle::physics {
namespace {

using namespace bench;

void BM_IslandStep(benchmark::State& state) {
    Scene s;
    BuildScene(s);
    for (int i = 0; i < 100; ++i) GameStep(s);  // boxes land
    for (auto _ : state) GameStep(s);
    state.counters["blocks"] = static_cast<double>(s.blocks.size());
    state.counters["colliders"] = static_cast<double>(s.world.ColliderCount());
}
BENCHMARK(BM_IslandStep)->Unit(benchmark::kMicrosecond);

// The same scene without the 16 queries: the share of the step itself.
void BM_IslandStepWithoutQueries(benchmark::State& state) {
    Scene s;
    BuildScene(s);
    for (int i = 0; i < 100; ++i) GameStep(s);
    for (auto _ : state) GameStep(s, false);
}
BENCHMARK(BM_IslandStepWithoutQueries)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Scene s;
    BuildScene(s);
    for (int i = 0; i < 100; ++i) GameStep(s);
    int i = 0;
    for (auto _ : state) {
        const float a = (i++ % 64) * 0.1f;
        s.world.OverlapSphere(glm::vec3(8.0f * std::cos(a), 0.5f, 8.0f * std::sin(a)), 1.5f, kAllLayers, s.overlaps);
        benchmark::DoNotOptimize(s.overlaps.data());
    }
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Scene s;
    BuildScene(s);
    for (int i = 0; i < 100; ++i) GameStep(s);
    int i = 0;
    for (auto _ : state) {
        const float a = (i++ % 64) * 0.1f;
        auto hit = s.world.Raycast(glm::vec3(8.0f * std::cos(a), 1.0f, 8.0f * std::sin(a)),
                                   glm::vec3(-std::cos(a), -0.2f, -std::sin(a)), 10.0f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// Disabling and re-enabling one block (a block broken and restored): per toggle.
void BM_ToggleBlock(benchmark::State& state) {
    Scene s;
    BuildScene(s);
    for (int i = 0; i < 100; ++i) GameStep(s);
    size_t i = 0;
    bool enabled = true;
    for (auto _ : state) {
        const ColliderHandle block = s.blocks[(i * 37) % 900];
        enabled = !enabled;
        s.world.SetColliderEnabled(block, enabled);
        if (enabled) ++i;
    }
}
BENCHMARK(BM_ToggleBlock)->Unit(benchmark::kMicrosecond);

// Switching a walker kinematic and back: two re-inserts of a body into Bullet.
void BM_KinematicSwitch(benchmark::State& state) {
    Scene s;
    BuildScene(s);
    for (int i = 0; i < 100; ++i) GameStep(s);
    bool kinematic = false;
    for (auto _ : state) {
        kinematic = !kinematic;
        s.world.SetKinematic(s.walkers[0], kinematic);
    }
}
BENCHMARK(BM_KinematicSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isle::physics

BENCHMARK_MAIN();
