// Renderer cost of a busy run frame: 1,000 heroes, 300 enemies, 200 particles,
// gate labels and a HUD, at the 1080 x 1920 portrait screen size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gl/demo_scene.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/text_system_source.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_window.h"

namespace tov {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

struct GfxBench {
  std::unique_ptr<sdl::SdlWindow> window;
  std::unique_ptr<TextSystem> text;
  std::unique_ptr<gl::TextSystemSource> textSource;
  std::unique_ptr<gl::GlRenderer> renderer;
  std::string error;

  static GfxBench& Get() {
    static GfxBench bench;
    return bench;
  }

 private:
  GfxBench() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sdl::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    window = sdl::SdlWindow::Open(options, error);
    if (!window) return;
    auto r = std::make_unique<gl::GlRenderer>(window->Gl());
    if (!r->Initialize(error)) return;
    AtlasOptions atlas;
    atlas.padding = 6;
    text = std::make_unique<TextSystem>(FontConfig::Default(), atlas);
    textSource = std::make_unique<gl::TextSystemSource>(*text);
    r->SetTextSource(textSource.get());
    renderer = std::move(r);
  }
};

gl::DemoSceneOptions BusyRun(float time) {
  gl::DemoSceneOptions o;
  o.heroes = 1000;
  o.enemies = 300;
  o.particles = 200;
  o.width = kWidth;
  o.height = kHeight;
  o.time = time;
  return o;
}

void ReportStats(benchmark::State& state, const gl::RenderStats& s) {
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.meshInstances;
  state.counters["triangles"] = static_cast<double>(s.triangles);
}

// Filling the draw list: what game code spends per frame before the renderer.
void BM_BuildFrame(benchmark::State& state) {
  float t = 0.0f;
  for (auto _ : state) {
    render::RenderFrame frame = gl::BuildDemoScene(BusyRun(t));
    benchmark::DoNotOptimize(frame.meshes.data());
    t += 1.0f / 60.0f;
  }
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMillisecond);

// Main-thread CPU time of building one frame and handing it to OpenGL
// (culling, sorting, instance upload, text layout, draw calls). The GPU
// catches up outside the timed part.
void BM_BuildAndSubmitFrame(benchmark::State& state) {
  GfxBench& b = GfxBench::Get();
  if (!b.renderer) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  sdl::OffscreenTarget target(b.window->Gl());
  if (!target.Create(kWidth, kHeight, 0, b.error)) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  target.Bind();
  float t = 0.0f;
  for (auto _ : state) {
    render::RenderFrame frame = gl::BuildDemoScene(BusyRun(t));
    b.renderer->Render(frame, kWidth, kHeight);
    state.PauseTiming();
    b.window->Gl().Finish();
    t += 1.0f / 60.0f;
    state.ResumeTiming();
  }
  ReportStats(state, b.renderer->Stats());
  target.Unbind();
}
BENCHMARK(BM_BuildAndSubmitFrame)->Unit(benchmark::kMillisecond);

// Whole frames until the picture is finished; frames_per_second is the rate.
// Argument: multisample count of the offscreen target.
void BM_FrameRate1080x1920(benchmark::State& state) {
  GfxBench& b = GfxBench::Get();
  if (!b.renderer) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  sdl::OffscreenTarget target(b.window->Gl());
  if (!target.Create(kWidth, kHeight, static_cast<int>(state.range(0)), b.error)) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  target.Bind();
  float t = 0.0f;
  for (auto _ : state) {
    render::RenderFrame frame = gl::BuildDemoScene(BusyRun(t));
    b.renderer->Render(frame, kWidth, kHeight);
    b.window->Gl().Finish();
    t += 1.0f / 60.0f;
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["samples"] = static_cast<double>(target.Samples());
  ReportStats(state, b.renderer->Stats());
  target.Unbind();
}
BENCHMARK(BM_FrameRate1080x1920)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// A screenshot: a finished frame read back as top-down RGBA rows.
void BM_FrameWithReadBack1080x1920(benchmark::State& state) {
  GfxBench& b = GfxBench::Get();
  if (!b.renderer) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  sdl::OffscreenTarget target(b.window->Gl());
  if (!target.Create(kWidth, kHeight, 4, b.error)) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  target.Bind();
  const render::RenderFrame frame = gl::BuildDemoScene(BusyRun(1.0f));
  for (auto _ : state) {
    b.renderer->Render(frame, kWidth, kHeight);
    render::Image image = target.ReadPixels();
    benchmark::DoNotOptimize(image.pixels.data());
  }
  target.Unbind();
}
BENCHMARK(BM_FrameWithReadBack1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tov

BENCHMARK_MAIN();
