// What gathering, building and the bots cost in a round: a whole frame of the
// first island with the player's figure and seven bots (each striking,
// pulling in pickups and testing the cell ahead every frame), the same once
// the bots have played for half a minute, the seven bots' decisions alone
// (they all fall in one frame once a second), a bot's wide search for
// something to break, and the gathering queries alone for eight figures.
// Run from the source tree's root: build/release/gather_bench

#include <benchmark/benchmark.h>

#include <vector>

#include "bots/Bot.h"
#include "characters/Character.h"
#include "flow/Game.h"
#include "flow/Map.h"
#include "flow/StartupScene.h"
#include "gathering/Breakable.h"
#include "gathering/BreakableRoster.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "ui/MenuHome.h"

namespace isle {
namespace {

// A round of the first island, a second after Play.
bool StartRound(World& world) {
    world.SetAssetRoot("assets");
    BuildStartupScene(world);
    for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60);
    Game* game = QVBehaviour::GAME.get();
    if (!game || !game->menuHome || !game->menuHome->bPlay || !game->menuHome->bPlay->Click()) return false;
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    return game->map() != nullptr;
}

void BM_RoundFrame(benchmark::State& state) {
    World world;
    if (!StartRound(world)) {
        state.SkipWithError("no round on Maps/Map0 (run from the source tree's root)");
        return;
    }
    for (auto _ : state) world.Frame(1.0f / 60);
    state.counters["figures"] = double(QVBehaviour::GAME->map()->Characters().size());
}
BENCHMARK(BM_RoundFrame)->Unit(benchmark::kMicrosecond);

// Thirty seconds into the round: bots walk, strike, bridge and push.
void BM_RoundFrameBotsPlaying(benchmark::State& state) {
    World world;
    if (!StartRound(world)) {
        state.SkipWithError("no round on Maps/Map0 (run from the source tree's root)");
        return;
    }
    for (int i = 0; i < 30 * 60; ++i) world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.counters["bots"] = double(QVBehaviour::GAME->map()->Bots().size());
}
BENCHMARK(BM_RoundFrameBotsPlaying)->Unit(benchmark::kMicrosecond);

// The seven strategies' decisions alone, ten seconds into the round.
void BM_BotDecisions(benchmark::State& state) {
    World world;
    if (!StartRound(world)) {
        state.SkipWithError("no round on Maps/Map0 (run from the source tree's root)");
        return;
    }
    for (int i = 0; i < 10 * 60; ++i) world.Frame(1.0f / 60);
    std::vector<Bot*> bots;
    for (auto& b : QVBehaviour::GAME->map()->Bots())
        if (b) bots.push_back(b.get());
    for (auto _ : state)
        for (Bot* b : bots) b->UpdateBrain();
    state.counters["bots"] = double(bots.size());
}
BENCHMARK(BM_BotDecisions)->Unit(benchmark::kMicrosecond);

// A bot's wide search for something to break (radius Bot::WIDE_SEARCH) from
// where each figure stands: once as it was done, an overlap query of the
// sphere sifted for breakables (it returns every ground block in it), and
// once through the world's roster of breakables, which gives the same list.
std::vector<glm::vec3> FigurePlaces() {
    std::vector<glm::vec3> at;
    for (auto& c : QVBehaviour::GAME->map()->Characters())
        if (c) at.push_back(c->transform().position());
    return at;
}

void BM_WideSearchByOverlap(benchmark::State& state) {
    World world;
    if (!StartRound(world)) {
        state.SkipWithError("no round on Maps/Map0 (run from the source tree's root)");
        return;
    }
    const std::vector<glm::vec3> at = FigurePlaces();
    PhysicsScene& physics = PhysicsScene::Of(world);
    size_t found = 0;
    for (auto _ : state)
        for (const glm::vec3& p : at) {
            std::vector<BreakableRoster::Found> breakables;
            for (Collider* c : physics.OverlapSphere(p, Bot::WIDE_SEARCH))
                if (Breakable* b = c->gameObject().GetComponent<Breakable>()) breakables.push_back({b, c});
            found = breakables.size();
            benchmark::DoNotOptimize(breakables.data());
        }
    state.counters["figures"] = double(at.size());
    state.counters["found"] = double(found);
}
BENCHMARK(BM_WideSearchByOverlap)->Unit(benchmark::kMicrosecond);

void BM_WideSearchByRoster(benchmark::State& state) {
    World world;
    if (!StartRound(world)) {
        state.SkipWithError("no round on Maps/Map0 (run from the source tree's root)");
        return;
    }
    const std::vector<glm::vec3> at = FigurePlaces();
    const BreakableRoster& roster = BreakableRoster::Of(world);
    std::vector<BreakableRoster::Found> breakables;
    for (auto _ : state)
        for (const glm::vec3& p : at) {
            roster.Within(p, Bot::WIDE_SEARCH, breakables);
            benchmark::DoNotOptimize(breakables.data());
        }
    state.counters["figures"] = double(at.size());
    state.counters["found"] = double(breakables.size());
    state.counters["listed"] = double(roster.size());
}
BENCHMARK(BM_WideSearchByRoster)->Unit(benchmark::kMicrosecond);

// The per-frame queries of eight figures: the pickup sphere (radius 2), the
// strike sphere (0.5) and the build cell's check (0.4).
void BM_GatheringQueries(benchmark::State& state) {
    World world;
    if (!StartRound(world)) {
        state.SkipWithError("no round on Maps/Map0 (run from the source tree's root)");
        return;
    }
    std::vector<glm::vec3> at;
    for (auto& c : QVBehaviour::GAME->map()->Characters())
        if (c) at.push_back(c->transform().position());
    PhysicsScene& physics = PhysicsScene::Of(world);
    for (auto _ : state)
        for (const glm::vec3& p : at) {
            benchmark::DoNotOptimize(physics.OverlapSphere(p, 2));
            benchmark::DoNotOptimize(physics.OverlapSphere(p + glm::vec3(0, 0.6f, 0.6f), 0.5f));
            benchmark::DoNotOptimize(physics.CheckSphere(p + glm::vec3(0, -0.5f, 1), 0.4f));
        }
    state.counters["figures"] = double(at.size());
}
BENCHMARK(BM_GatheringQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isle

BENCHMARK_MAIN();
