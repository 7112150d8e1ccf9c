// Headless play speed: the greedy bot plays levels with the game's own code,
// as `tovarin autoplay` does. The whole main family (275 levels) must finish
// in under 60 s of wall time on one core. Figures in docs/performance.md.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "game/sim/level_range.h"
#include "game/sim/sim_driver.h"

namespace {

using tov::GameMode;
using tov::sim::RunLevel;
using tov::sim::SimOptions;
using tov::sim::SimResult;

void PlayRange(benchmark::State& state, GameMode mode, int first, int last) {
  tov::Log::EnableStderr(false);
  double simSeconds = 0;
  int won = 0, levels = 0;
  for (auto _ : state) {
    simSeconds = 0;
    won = levels = 0;
    for (int n = first; n <= last; ++n) {
      SimOptions o;
      o.mode = mode;
      o.level = n;
      o.bot = "greedy";
      const SimResult r = RunLevel(o);
      simSeconds += r.simSeconds;
      won += r.won() ? 1 : 0;
      ++levels;
    }
  }
  state.counters["levels"] = levels;
  state.counters["won"] = won;
  state.counters["game_s"] = simSeconds;
  // game seconds played per wall second
  state.counters["realtime_factor"] = benchmark::Counter(
      simSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole main family, once.
void BM_AutoplayMode0Greedy(benchmark::State& state) {
  PlayRange(state, GameMode::Mode0, 1, tov::sim::FamilyLevelCount(GameMode::Mode0));
}
BENCHMARK(BM_AutoplayMode0Greedy)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One level of each stretch of the curve, for a quick look.
void BM_OneLevelGreedy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PlayRange(state, GameMode::Mode0, n, n);
}
BENCHMARK(BM_OneLevelGreedy)
    ->Arg(1)
    ->Arg(100)
    ->Arg(275)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
