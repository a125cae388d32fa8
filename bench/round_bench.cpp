// A headless round's cost per frame against the bare physics it rests on, in
// one run so that the machine's load weighs on both alike:
//   BM_RawBulletStep     the island scene straight on Bullet (RawBulletIsland.h)
//   BM_EngineStep        the same scene through the engine's PhysicsWorld
//   BM_HeadlessRound     the whole game at 60 frames a second, the autoplayer
//                        pressing the menus: seed 7 on level 2, from Play on
//                        (rounds end and new ones start within the run)
// and then the ratios: the round's frame to Bullet's own step of the island
// (no queries), and the engine's step to the raw one, with and without the
// queries (Bullet's contact test and ray test in the raw program).
// Run from the source tree's root: build/release/round_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "PhysicsIsland.h"
#include "RawBulletIsland.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/core/World.h"

namespace isle {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Each figure is the fastest of a few runs: on a shared machine the others'
// load only ever adds time, so the minimum is the steadiest estimate.
constexpr int kRepetitions = 3;

void BM_RawBulletStep(benchmark::State& state) {
    rawbullet::Scene s;
    rawbullet::BuildScene(s);
    for (int i = 0; i < 100; ++i) rawbullet::GameStep(s);  // boxes land
    for (auto _ : state) rawbullet::GameStep(s);
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void BM_EngineStep(benchmark::State& state) {
    physics::bench::Scene s;
    physics::bench::BuildScene(s);
    for (int i = 0; i < 100; ++i) physics::bench::GameStep(s);
    for (auto _ : state) physics::bench::GameStep(s);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// The two steps without their 16 queries: Bullet's own share.
void BM_RawBulletStepWithoutQueries(benchmark::State& state) {
    rawbullet::Scene s;
    rawbullet::BuildScene(s);
    for (int i = 0; i < 100; ++i) rawbullet::GameStep(s);
    for (auto _ : state) rawbullet::GameStep(s, false);
}
BENCHMARK(BM_RawBulletStepWithoutQueries)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void BM_EngineStepWithoutQueries(benchmark::State& state) {
    physics::bench::Scene s;
    physics::bench::BuildScene(s);
    for (int i = 0; i < 100; ++i) physics::bench::GameStep(s);
    for (auto _ : state) physics::bench::GameStep(s, false);
}
BENCHMARK(BM_EngineStepWithoutQueries)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// One iteration is one frame; a fixed count keeps every run on the same
// stretch of play (60 s of game time from a second after Play).
void BM_HeadlessRound(benchmark::State& state) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("round_bench." + std::to_string(::getpid()));
    {
        Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = 7;
        options.level = 2;
        options.assetDir = "assets";
        World world;
        SetUpWorld(world, options, dataDir);
        BuildGame(world, options);
        while (world.time().time < 2.0) world.Frame(kFrame);  // Home, then Play a second in
        for (auto _ : state) world.Frame(kFrame);
        state.counters["game_s"] = world.time().time;
        world.Quit();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
BENCHMARK(BM_HeadlessRound)->Iterations(3600)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// The console's table, and each benchmark's fastest CPU time per iteration kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpu;  // µs per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0 || r.run_type != Run::RT_Iteration) continue;
            const double us = r.GetAdjustedCPUTime() * 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto [it, added] = cpu.emplace(r.run_name.function_name, us);
            if (!added && us < it->second) it->second = us;
        }
    }
};

}  // namespace
}  // namespace isle

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    isle::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto find = [&](const char* prefix) {
        for (const auto& [name, us] : reporter.cpu)
            if (name == prefix) return us;
        return 0.0;
    };
    // The yardstick is Bullet's own step of the scene; the queries are compared like for like.
    const double raw = find("BM_RawBulletStepWithoutQueries");
    const double rawWithQueries = find("BM_RawBulletStep");
    auto ratio = [](const char* what, double a, double b) {
        if (a > 0 && b > 0) std::printf("%s: %.2fx (%.1f / %.1f us)\n", what, a / b, a, b);
    };
    ratio("headless round frame / raw Bullet step", find("BM_HeadlessRound"), raw);
    ratio("engine step / raw Bullet step, both without queries", find("BM_EngineStepWithoutQueries"), raw);
    ratio("engine step / raw Bullet step, both with 8 overlaps and 8 rays", find("BM_EngineStep"), rawWithQueries);
    return 0;
}
