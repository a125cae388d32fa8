// A round's fighting on the first shipped island: the player's figure and
// seven others standing about the centre, and a volley of arrows in flight,
// half of them homing (each searching a sphere ahead until it finds a figure).
// One iteration is one frame of one physics step.
// Run from the source tree's root: build/release/combat_bench

#include <benchmark/benchmark.h>

#include <cmath>

#include "IslandScene.h"
#include "combat/Arrow.h"
#include "flow/GamePersistentData.h"

namespace isle {
namespace {

void BM_FrameWithArrowsInFlight(benchmark::State& state) {
    const int arrows = int(state.range(0));
    World world;
    GameObject* island = bench::ShowIslandWithEightFigures(world, state);
    if (!island) return;
    GameObject* tpl = GamePersistentData::Instance->Arrow(ArrowType::Wood)->template_.get();
    int shot = 0;
    auto volley = [&] {
        // Arrows from a ring well outside the figures, flying inwards at head height.
        while (int(island->GetComponentsInChildren<Arrow>().size()) < arrows) {
            float a = float(shot++) * 2.399f;
            glm::vec3 at{12 * std::sin(a), 1.5f, 12 * std::cos(a)};
            GameObject* o = world.Instantiate(*tpl, at, Transform::LookRotation(-glm::normalize(glm::vec3(at.x, 0, at.z))),
                                              island);
            if (shot % 2) o->GetComponent<Arrow>()->follow = 30;
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        volley();
        state.ResumeTiming();
        world.Frame(0.02f);
    }
    state.counters["arrows"] = arrows;
    state.counters["shot"] = shot;
}
BENCHMARK(BM_FrameWithArrowsInFlight)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isle

BENCHMARK_MAIN();
