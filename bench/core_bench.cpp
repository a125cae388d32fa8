// The engine core's hot paths: the per-frame component loop, cloning a
// template tree and destroying an object, and encoding the saved data. Run: build/release/core_bench

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/prefs/PrefsCodec.h"

namespace isle {
namespace {

class Ticker : public Component {
    ISLE_COMPONENT(Ticker)
    int ticks = 0;
    float value = 1;
    Ref<GameObject> link;
    void VisitFields(FieldVisitor& v) override {
        v("ticks", ticks);
        v("value", value);
        v("link", link);
    }
    void Update() override { ++ticks; }
};

// One frame of 10,000 components that each do trivial per-frame work.
void BM_ComponentLoop(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("o").AddComponent<Ticker>();
    world.Frame(0);  // starts everyone
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["ns_per_component"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Cloning a 1,000-object template (a root with 999 children, each with a
// component referring back into the tree), then destroying the clone.
void BM_CloneTemplate(benchmark::State& state) {
    World world;
    GameObject& tpl = world.CreateTemplateObject("tpl");
    tpl.AddComponent<Ticker>();
    for (int i = 1; i < state.range(0); ++i) {
        GameObject& child = world.CreateTemplateObject("block", &tpl);
        child.transform().SetLocalPosition({float(i % 30), 0, float(i / 30)});
        child.AddComponent<Ticker>().link = &tpl;
    }
    for (auto _ : state) {
        GameObject* clone = world.Instantiate(tpl);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        world.Destroy(clone);
        world.FlushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneTemplate)->Arg(4)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Destroying the newest object of a world that holds n others (a pickup
// grabbed on a built island): the end-of-frame flush and the lists closing up.
void BM_DestroyNewestAmong(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("block").AddComponent<Ticker>();
    world.Frame(0);
    for (auto _ : state) {
        state.PauseTiming();
        GameObject& pickup = world.CreateObject("pickup");
        pickup.AddComponent<Ticker>();
        state.ResumeTiming();
        world.Destroy(&pickup);
        world.FlushDestroyed();
    }
}
BENCHMARK(BM_DestroyNewestAmong)->Arg(100)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Writing the saved-data file's text for a store of n keys: the whole cost of
// a save but the disk.
void BM_EncodePrefs(benchmark::State& state) {
    prefs::ValueMap values;
    for (int i = 0; i < int(state.range(0)); ++i) values.emplace("key" + std::to_string(i), std::int32_t(i));
    for (auto _ : state) benchmark::DoNotOptimize(prefs::Encode(values));
}
BENCHMARK(BM_EncodePrefs)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace isle

BENCHMARK_MAIN();
