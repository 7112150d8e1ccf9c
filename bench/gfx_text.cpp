// Laying out one 40-character label: cold (every glyph rasterised into an empty
// atlas) and cached (glyphs already in the atlas, the usual case per frame).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/font_library.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_shaper.h"

namespace {

using namespace tov;

struct Label {
  const char* text;
  TextLanguage language;
};

// 40 characters each (code points, tags excluded).
const Label kLabels[] = {
    {"New levels will be updated every week!!!", TextLanguage::English},
    {"<size=34>Lives</size> +25<sprite=0> Watch ads to earn more coins!", TextLanguage::English},
    {"سيتم تحديث المستويات الجديدة كل أسبوع 12", TextLanguage::Arabic},
    {"नए स्तर हर हफ्ते अपडेट किए जाएंगे खेलें!", TextLanguage::Hindi},
    {"新しいレベルは毎週更新されます。今すぐプレイして、コインを集めよう！報酬を得る。",
     TextLanguage::Japanese},
};

// All three benchmarks share this style, so their times for one label differ by the state of the
// fonts and atlas, not by the layout asked for.
TextStyle StyleFor(const Label& label) {
  TextStyle style;
  style.pixelSize = 36;
  style.maxWidth = 600;
  style.alignment = TextAlignment::Center;
  style.language = label.language;
  return style;
}

// Fonts and shaper live across iterations while the atlas is new in each, so the time includes
// building and destroying the atlas.
void BM_LayoutLabelCold(benchmark::State& state) {
  // The argument indexes kLabels unchecked; registrations must stay within 0 to kLabelCount - 1.
  const Label& label = kLabels[state.range(0)];
  FontLibrary fonts;
  TextShaper shaper(fonts);
  {
    GlyphAtlas warmFonts(fonts);  // open the faces outside the timing
    LayoutText(label.text, StyleFor(label), shaper, warmFonts);
  }
  for (auto _ : state) {
    GlyphAtlas atlas(fonts);
    benchmark::DoNotOptimize(LayoutText(label.text, StyleFor(label), shaper, atlas));
  }
  state.SetLabel(label.text);
}

void BM_LayoutLabelCached(benchmark::State& state) {
  const Label& label = kLabels[state.range(0)];
  FontLibrary fonts;
  TextShaper shaper(fonts);
  GlyphAtlas atlas(fonts);
  // Fills the atlas before timing starts, with the same text and style as the loop.
  LayoutText(label.text, StyleFor(label), shaper, atlas);
  const int drawn = atlas.RasterizedCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(LayoutText(label.text, StyleFor(label), shaper, atlas));
  }
  // Guards the meaning of the figure: if the loop rasterised even one more glyph than the first
  // layout did, the run is reported as an error instead of a cached time.
  if (atlas.RasterizedCount() != drawn) state.SkipWithError("cached layout rasterised again");
  state.SetLabel(label.text);
}

// Everything is rebuilt in each iteration, so opening the fonts is timed too. The shaper and atlas
// are declared after the library they are built on, and so are destroyed before it.
void BM_OpenFontsFirstLabel(benchmark::State& state) {
  const Label& label = kLabels[state.range(0)];
  for (auto _ : state) {
    FontLibrary fonts;
    TextShaper shaper(fonts);
    GlyphAtlas atlas(fonts);
    benchmark::DoNotOptimize(LayoutText(label.text, StyleFor(label), shaper, atlas));
  }
  state.SetLabel(label.text);
}

// Derived from the table, so a new label joins the two DenseRange runs by itself; five labels give
// arguments 0 to 4.
constexpr int kLabelCount = static_cast<int>(std::size(kLabels));

BENCHMARK(BM_LayoutLabelCold)->DenseRange(0, kLabelCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutLabelCached)->DenseRange(0, kLabelCount - 1)->Unit(benchmark::kMicrosecond);
// These are fixed indexes, the first English label and the Japanese one; reordering kLabels
// changes what they measure.
BENCHMARK(BM_OpenFontsFirstLabel)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
