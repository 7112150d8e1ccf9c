// Overhead of the frame loop itself: 10,000 components with an Update that
// does almost nothing, and the same number that override no hook at all; and
// a frame that destroys and creates objects and then looks them up, as a
// fight does with its bullets.
#include <benchmark/benchmark.h>

#include <vector>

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

// Each frame destroys the 50 oldest of range(0) objects, creates 50 new ones
// and finds all of them by type, which answers in creation order.
void BM_FrameDestroyingAndFinding(benchmark::State& state) {
  tov::World world;
  const int n = static_cast<int>(state.range(0));
  constexpr int kChurn = 50;
  std::vector<tov::Ref<tov::GameObject>> live;
  for (int i = 0; i < n; ++i) {
    tov::GameObject* go = world.CreateGameObject("b");
    go->AddComponent<Idle>();
    live.emplace_back(go);
  }
  world.Step(0.016f);
  size_t oldest = 0;
  for (auto _ : state) {
    for (int i = 0; i < kChurn; ++i) {
      world.Destroy(live[oldest].get());
      tov::GameObject* go = world.CreateGameObject("b");
      go->AddComponent<Idle>();
      live[oldest] = go;
      oldest = (oldest + 1) % live.size();
    }
    world.Step(0.016f);
    benchmark::DoNotOptimize(world.FindObjectsOfType<Idle>().size());
  }
  state.SetItemsProcessed(state.iterations() * kChurn);
}
BENCHMARK(BM_FrameDestroyingAndFinding)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
