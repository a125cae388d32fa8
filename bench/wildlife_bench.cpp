// Swarms on the first shipped island: eight figures standing about the
// centre and a number of bees in the air around them, each flying at its
// prey and stinging it (stung bees are replaced, outside the timing). One
// iteration is one frame of one physics step.
// Run from the source tree's root: build/release/wildlife_bench

#include <benchmark/benchmark.h>

#include <cmath>

#include "flow/BlockLayers.h"
#include "flow/GamePersistentData.h"
#include "flow/StartupScene.h"
#include "foundation/QVBehaviour.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"
#include "wildlife/Bee.h"

namespace isle {
namespace {

void BM_FrameWithBeesInFlight(benchmark::State& state) {
    const int bees = int(state.range(0));
    World world;
    QVBehaviour::ClearRegistryForTests();
    GamePersistentData::ResetInstance();
    RegisterGameComponents(world.components());
    RegisterBlockLayers(world.resources());
    GameObject* data = world.resources().LoadTemplate("Data/GamePersistentData");
    GameObject* map = world.resources().LoadTemplate("Maps/Map0");
    GameObject* figure = world.resources().LoadTemplate("Characters/Character0");
    GameObject* bee = world.resources().LoadTemplate("Wildlife/Bee");
    if (!data || !map || !figure || !bee) {
        state.SkipWithError("content did not load (run from the source tree's root)");
        return;
    }
    world.Instantiate(*data);
    GameObject* island = world.Instantiate(*map);
    world.Frame(0);
    island->SetActive(true);  // a fresh clone hides itself; the round shows it
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785f;
        world.Instantiate(*figure, {6 * std::sin(a), 0.05f, 6 * std::cos(a)}, glm::quat(1, 0, 0, 0), nullptr);
    }
    int released = 0;
    auto swarm = [&] {
        while (int(island->GetComponentsInChildren<Bee>().size()) < bees) {
            float a = float(released++) * 2.399f;
            world.Instantiate(*bee, {9 * std::sin(a), 1.5f, 9 * std::cos(a)}, glm::quat(1, 0, 0, 0), island);
        }
    };
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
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
