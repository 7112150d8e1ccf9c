// The game's own picture during the largest shipped fight: the real game
// scene with the level's setting (ground, scenery, textures), the crowd
// steered by the greedy bot to its biggest fight (Mode1 level 61: 138
// members at its peak, the most of any shipped level under `tovarin
// autoplay`), then whole frames drawn at 1080 x 1920 and finished on the GPU.
// The world stands still while the frames are timed, so every frame draws
// the same fight (stepping it on would thin the crowd as the fight goes on).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/memory_store.h"
#include "engine/store/player_prefs.h"
#include "frontend/level_stage.h"
#include "frontend/run_render_context.h"
#include "game/run/player_controller.h"
#include "platform/sdl/offscreen_target.h"

namespace tov {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr GameMode kMode = GameMode::Mode1;
constexpr int kLevel = 61;

struct FightBench {
  std::unique_ptr<sdl::RenderContext> context;
  std::unique_ptr<World> world;
  frontend::LevelStage stage;
  std::string error;
  int members = 0;

  static FightBench& Get() {
    static FightBench bench;
    return bench;
  }

 private:
  FightBench() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::EnableStderr(false);
    PlayerPrefs::SetStore(std::make_unique<MemoryStore>());
    sdl::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = 64;
    options.height = 64;
    context = frontend::OpenRunRenderContext(options, error);
    if (!context) return;
    context->LoadUiArt(kWidth, kHeight);
    world = std::make_unique<World>();
    world->GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
    if (!stage.Open(*world, kMode, kLevel, "", error)) {
      context.reset();
      return;
    }
    stage.Settle();
    stage.Start();
    // Play until the crowd fights with its largest number of the run so far
    // and has fought for a second (bullets and hits in the air).
    int best = 0;
    double fightingSince = -1.0;
    for (int i = 0; i < 60 * 120; ++i) {
      stage.DriveBot();
      world->Step(1.0f / 60.0f);
      const PlayerController* crowd = stage.crowd();
      if (crowd == nullptr || stage.outcome() != frontend::LevelStage::Outcome::Playing) break;
      const int n = static_cast<int>(crowd->listCharacters.size());
      if (!crowd->_isAttacking) {
        best = std::max(best, n);
        fightingSince = -1.0;
        continue;
      }
      if (fightingSince < 0.0) fightingSince = stage.runTime();
      if (n + 10 >= best && best >= 100 && stage.runTime() - fightingSince > 1.0) {
        members = n;
        return;
      }
    }
    error = "the bot never reached a fight of 100 or more members";
    context.reset();
  }
};

// CPU seconds of every thread of the process so far (the software renderer
// shades pixels on its own threads, which the main thread's time leaves out).
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void Report(benchmark::State& state, const sdl::RenderContext& context, int members) {
  const gl::RenderStats& s = context.LastStats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["instances"] = s.meshInstances;
  state.counters["members"] = members;
}

// Arguments: multisample count, edge smoothing (the game's: on, no multisampling).
void BM_RunFightFrame(benchmark::State& state) {
  FightBench& b = FightBench::Get();
  if (!b.context) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  sdl::OffscreenTarget target(b.context->Window().Gl());
  if (!target.Create(kWidth, kHeight, static_cast<int>(state.range(0)), b.error)) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  target.Bind();
  gl::GlRenderer& renderer = b.context->Renderer();
  renderer.SetEdgeSmoothing(state.range(1) != 0);
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    b.context->Draw(*b.world, kWidth, kHeight);
    b.context->Window().Gl().Finish();
  }
  // All threads' CPU per frame: steadier than the frame time on a shared
  // machine, where the renderer's threads wait for cores.
  state.counters["all_threads_cpu_ms"] =
      1e3 * (ProcessCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Report(state, *b.context, b.members);
  target.Unbind();
  renderer.SetEdgeSmoothing(true);
}
BENCHMARK(BM_RunFightFrame)
    ->ArgNames({"samples", "smooth"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tov

BENCHMARK_MAIN();
