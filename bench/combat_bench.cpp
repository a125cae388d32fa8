// A round's fighting on the first shipped island: the player's figure and
// seven others standing about the centre, and a volley of arrows in flight,
// half of them homing (each searching a sphere ahead until it finds a figure).
// One iteration is one frame of one physics step.
// Run from the source tree's root: build/release/combat_bench

#include <benchmark/benchmark.h>

#include <cmath>

#include "characters/Character.h"
#include "combat/Arrow.h"
#include "flow/BlockLayers.h"
#include "flow/GamePersistentData.h"
#include "flow/StartupScene.h"
#include "foundation/QVBehaviour.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"

namespace isle {
namespace {

void BM_FrameWithArrowsInFlight(benchmark::State& state) {
    const int arrows = int(state.range(0));
    World world;
    QVBehaviour::ClearRegistryForTests();
    GamePersistentData::ResetInstance();
    RegisterGameComponents(world.components());
    RegisterBlockLayers(world.resources());
    GameObject* data = world.resources().LoadTemplate("Data/GamePersistentData");
    GameObject* map = world.resources().LoadTemplate("Maps/Map0");
    GameObject* figure = world.resources().LoadTemplate("Characters/Character0");
    if (!data || !map || !figure) {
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
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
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
