// Overhead of the frame loop itself: 10,000 components with an Update that
// does almost nothing, and the same number that override no hook at all.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

struct Ticker : tov::Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

struct Idle : tov::Component {};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  tov::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateGameObject("t")->AddComponent<Ticker>();
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["updates_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000);

void BM_FrameWithIdleComponents(benchmark::State& state) {
  tov::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateGameObject("i")->AddComponent<Idle>();
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
