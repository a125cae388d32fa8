#pragma once
// The scene the fighting benchmarks share: the first shipped island shown
// as in a round, with eight figures standing in a ring of 6 m about its
// centre, settled for ten physics steps. Run from the source tree's root.

#include <benchmark/benchmark.h>

#include <cmath>

#include "flow/BlockLayers.h"
#include "flow/GamePersistentData.h"
#include "flow/StartupScene.h"
#include "foundation/QVBehaviour.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"

namespace isle::bench {

// The island's object, or null (the benchmark then skips with the reason).
inline GameObject* ShowIslandWithEightFigures(World& world, benchmark::State& state) {
    QVBehaviour::ClearRegistryForTests();
    GamePersistentData::ResetInstance();
    RegisterGameComponents(world.components());
    RegisterBlockLayers(world.resources());
    GameObject* data = world.resources().LoadTemplate("Data/GamePersistentData");
    GameObject* map = world.resources().LoadTemplate("Maps/Map0");
    GameObject* figure = world.resources().LoadTemplate("Characters/Character0");
    if (!data || !map || !figure) {
        state.SkipWithError("content did not load (run from the source tree's root)");
        return nullptr;
    }
    world.Instantiate(*data);
    GameObject* island = world.Instantiate(*map);
    world.Frame(0);
    island->SetActive(true);  // a fresh clone hides itself; the round shows it
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785f;
        world.Instantiate(*figure, {6 * std::sin(a), 0.05f, 6 * std::cos(a)}, glm::quat(1, 0, 0, 0), nullptr);
    }
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    return island;
}

}  // namespace isle::bench
