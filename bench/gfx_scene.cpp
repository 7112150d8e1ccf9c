// The scene renderer's path: a live World with 1,000 crowd members, 300
// enemies and 200 particles walked into render frames and drawn at the
// 1080 x 1920 portrait screen size; and the time from starting the game
// program to its first drawn frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/scene_renderer.h"
#include "platform/sdl/demo_world.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/render_context.h"

extern char** environ;

namespace tov {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

struct SceneBench {
  std::unique_ptr<sdl::RenderContext> context;
  std::unique_ptr<World> world;
  std::string error;

  static SceneBench& Get() {
    static SceneBench bench;
    return bench;
  }

 private:
  SceneBench() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sdl::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = 64;
    options.height = 64;
    context = sdl::RenderContext::Open(options, error);
    world = std::make_unique<World>();
    world->GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
    sdl::DemoWorldOptions o;
    o.heroes = 1000;
    o.enemies = 300;
    o.particles = 200;
    sdl::BuildDemoWorld(*world, o);
    world->StepFrames(5, 0.02f);
  }
};

void Report(benchmark::State& state, const sdl::RenderContext& c) {
  state.counters["draw_calls"] = c.LastStats().drawCalls;
  state.counters["instances"] = c.LastStats().meshInstances;
  state.counters["particles"] = c.LastStats().particles;
}

// Walking the scene into render frames: cameras, renderers with their world
// matrices and clips, shadows, labels, particles and the UI.
void BM_SceneWalk(benchmark::State& state) {
  SceneBench& b = SceneBench::Get();
  SceneRenderer renderer;
  std::vector<render::RenderFrame> frames;
  for (auto _ : state) {
    renderer.Build(*b.world, kWidth, kHeight, frames);
    benchmark::DoNotOptimize(frames.data());
  }
  state.counters["meshes"] = renderer.stats().meshes;
  state.counters["objects"] = renderer.stats().objectsVisited;
}
BENCHMARK(BM_SceneWalk)->Unit(benchmark::kMicrosecond);

// Main-thread CPU time of one frame: the walk plus handing it to OpenGL
// (culling, sorting, instance upload, text, draw calls). The GPU catches up
// outside the timed part.
void BM_SceneBuildAndSubmit(benchmark::State& state) {
  SceneBench& b = SceneBench::Get();
  if (!b.context) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  sdl::OffscreenTarget target(b.context->Window().Gl());
  if (!target.Create(kWidth, kHeight, 0, b.error)) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  target.Bind();
  for (auto _ : state) {
    b.context->Draw(*b.world, kWidth, kHeight);
    state.PauseTiming();
    b.context->Window().Gl().Finish();
    b.world->Step(1.0f / 60.0f);
    state.ResumeTiming();
  }
  Report(state, *b.context);
  target.Unbind();
}
BENCHMARK(BM_SceneBuildAndSubmit)->Unit(benchmark::kMillisecond);

// Whole frames of the scene, finished on the GPU; frames_per_second is the
// rate. Arguments: picture width (the height is 16:9 portrait), multisample count.
void BM_SceneFrameRate(benchmark::State& state) {
  SceneBench& b = SceneBench::Get();
  if (!b.context) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
  sdl::OffscreenTarget target(b.context->Window().Gl());
  if (!target.Create(width, height, static_cast<int>(state.range(1)), b.error)) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  target.Bind();
  for (auto _ : state) {
    b.world->Step(1.0f / 60.0f);
    b.context->Draw(*b.world, width, height);
    b.context->Window().Gl().Finish();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Report(state, *b.context);
  target.Unbind();
}
BENCHMARK(BM_SceneFrameRate)
    ->Args({1080, 0})
    ->Args({1080, 4})
    ->Args({540, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// From starting `tovarin play` (the game program next to the bench folder)
// to its first frame on screen, as the program reports it; offscreen video,
// no sound, an empty store.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path game = exe.parent_path().parent_path() / "tovarin";
  if (ec || !std::filesystem::exists(game)) {
    state.SkipWithError(("no game program at " + game.string()).c_str());
    return;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string program = game.string();
  std::vector<std::string> args = {program,   "play",     "--frames", "1",
                                   "--store", ":memory:", "--mute"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double total = 0.0;
  for (auto _ : state) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "tovarin_first_frame.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = Monotonic();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("tovarin play did not run to its first frames (is there level content?)");
      return;
    }
    double first = 0.0;
    if (std::FILE* f = std::fopen(out.c_str(), "r")) {
      if (std::fscanf(f, "first_frame_monotonic=%lf", &first) != 1) first = 0.0;
      std::fclose(f);
    }
    if (first <= 0.0) {
      state.SkipWithError("tovarin play printed no first-frame time");
      return;
    }
    state.SetIterationTime(first - start);
    total += first - start;
  }
  state.counters["seconds_to_first_frame"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tov

BENCHMARK_MAIN();
