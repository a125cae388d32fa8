// Swarms on the first shipped island: eight figures standing about the
// centre and a number of bees in the air around them, each flying at its
// prey and stinging it (stung bees are replaced, outside the timing). One
// iteration is one frame of one physics step.
// Run from the source tree's root: build/release/wildlife_bench

#include <benchmark/benchmark.h>

#include <cmath>

#include "IslandScene.h"
#include "platform/content/Resources.h"
#include "wildlife/Bee.h"

namespace isle {
namespace {

void BM_FrameWithBeesInFlight(benchmark::State& state) {
    const int bees = int(state.range(0));
    World world;
    GameObject* island = bench::ShowIslandWithEightFigures(world, state);
    if (!island) return;
    GameObject* bee = world.resources().LoadTemplate("Wildlife/Bee");
    if (!bee) {
        state.SkipWithError("Wildlife/Bee did not load (run from the source tree's root)");
        return;
    }
    int released = 0;
    auto swarm = [&] {
        while (int(island->GetComponentsInChildren<Bee>().size()) < bees) {
            float a = float(released++) * 2.399f;
            world.Instantiate(*bee, {9 * std::sin(a), 1.5f, 9 * std::cos(a)}, glm::quat(1, 0, 0, 0), island);
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        swarm();
        state.ResumeTiming();
        world.Frame(0.02f);
    }
    state.counters["bees"] = bees;
    state.counters["released"] = released;
}
BENCHMARK(BM_FrameWithBeesInFlight)->Arg(0)->Arg(5)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isle

BENCHMARK_MAIN();
