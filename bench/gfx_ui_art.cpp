// Start-up cost of the UI's vector art: every .svg under content/ui drawn
// with librsvg at the scale of a 1080 x 1920 screen (1) and of a 1536 x 2048
// tablet (about 1.42, the larger of its two ratios to the reference).
#include <benchmark/benchmark.h>

#include "engine/scene/resources.h"
#include "platform/svg/svg_sprite_source.h"

namespace {

void BM_LoadUiArt(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0)) / 100.0f;
  tov::svg::SvgSpriteSource source(tov::Resources::ContentRoot() / "ui");
  size_t pictures = 0, pixels = 0;
  for (auto _ : state) {
    std::vector<tov::SpriteArt> art = source.Load(scale);
    pictures = art.size();
    pixels = 0;
    for (const tov::SpriteArt& a : art) pixels += a.pixels.pixels.size() / 4;
    benchmark::DoNotOptimize(art.data());
  }
  state.counters["pictures"] = static_cast<double>(pictures);
  state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
}
BENCHMARK(BM_LoadUiArt)->Arg(100)->Arg(142)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
