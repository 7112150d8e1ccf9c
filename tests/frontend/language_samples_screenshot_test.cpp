// One line of every vocabulary drawn through the game's text widgets with the
// font its vocabulary names: Arabic joined and right to left, Hindi with its
// conjuncts, Japanese, Korean and Chinese in their CJK faces, no boxes.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/localization.h"
#include "game/feedback/localization_check.h"
#include "platform/sdl/png_writer.h"
#include "platform/text/text_language.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

// Draws the same vocabulary entry once per shipped language, one row under another, and checks it
// in two ways. While the rows are built, each text is also laid out directly, which catches layout
// errors and characters without a glyph. After the loop a single capture is searched for dark
// pixels where each line of text begins. The pixel windows repeat the row geometry by hand, so
// kRow, the 40-unit top margin and the widget offsets have to change together with them.
constexpr int kWidth = 1080, kHeight = 1920;
// Fifteen rows end at 40 + 15 * 124 = 1900, just inside the 1920 pixels; a sixteenth would run off
// the picture.
constexpr float kRow = 124.0f;

// Anchored to the middle of the parent's top edge, so a negative y moves the node down. A row is
// kRow - 12 = 112 high, and its children sit at -kRow / 2 + 6 = -56, its vertical middle.
RectTransform* Node(World& world, const std::string& name, Transform* parent, glm::vec2 size,
                    glm::vec2 pos) {
  GameObject* go = world.CreateForBuilding(name, parent);
  auto* rect = go->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
  rect->sizeDelta = size;
  rect->anchoredPosition = pos;
  return rect;
}

TEST(LanguageSamplesScreenshot, EveryLanguageDrawsItsOwnLetters) {
  TOV_REQUIRE_SCENE_GL();
  PlayerPrefs::UseFreshMemoryStore();
  Localization::Reset();
  World world;
  world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
  GameObject* canvas = world.CreateForBuilding("Canvas", nullptr);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  RectTransform* back =
      Node(world, "Back", canvas->transform(), {kWidth, kHeight}, {0.0f, -kHeight / 2.0f});
  back->gameObject()->AddComponent<Image>()->color = {1.0f, 0.97f, 0.91f, 1.0f};

  const std::vector<std::string> codes = ShippedLanguageCodes();
  std::vector<Text*> samples;
  TextSystem& shaper = SceneRenderFixture::Get().Context().Text();
  for (size_t i = 0; i < codes.size(); ++i) {
    const std::string& code = codes[i];
    // The switch has to come before Localization::Get, which looks the entry up in the current
    // language.
    Localization::SwitchLanguage(code);
    const float y = -40.0f - kRow / 2 - static_cast<float>(i) * kRow;
    RectTransform* row = Node(world, code, canvas->transform(), {1000.0f, kRow - 12.0f}, {0, y});
    row->gameObject()->AddComponent<Image>()->color = {0.94f, 0.89f, 0.8f, 1.0f};
    Node(world, "Flag", row->transform(), {96.0f, 72.0f}, {-440.0f, -kRow / 2 + 6.0f})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetSprite("flags/" + code);
    // The box is 860 wide around x = 540 + 60 = 600, so it spans 170 to 1030. The flag spans 52 to
    // 148 and stays clear of it.
    Text* text =
        Node(world, "Sample", row->transform(), {860.0f, kRow - 12.0f}, {60.0f, -kRow / 2 + 6.0f})
            ->gameObject()
            ->AddComponent<Text>();
    // Get receives the widget as well as the key. Nothing else in this loop sets the font, yet the
    // layout below and the checks after the loop read it from the widget.
    text->SetText(Localization::Get(text, "/Daily/Quote"));
    text->fontSize = 38.0f;
    text->color = {0.18f, 0.11f, 0.3f, 1.0f};
    text->alignment = code == "ar" ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
    samples.push_back(text);

    // The widget's font names the language it is drawn in; every character has a glyph.
    TextStyle style;
    // Size and width repeat the widget's own 38 and 860; if they differ, the layout checked here
    // is not the one drawn.
    style.pixelSize = 38;
    style.maxWidth = 860;
    style.language = LanguageOfFont(text->font).value_or(TextLanguage::English);
    const TextLayout layout = shaper.LayoutText(text->text, style);
    EXPECT_TRUE(layout.error.empty()) << code << ": " << layout.error;
    for (const TextQuad& quad : layout.quads) EXPECT_NE(quad.kind, QuadKind::Box) << code;
  }
  // The indices follow the order of ShippedLanguageCodes, so adding or moving a code can shift
  // them. By now the last code is the current language, so these checks also show that later
  // switches left the earlier rows' fonts alone.
  EXPECT_EQ(samples[11]->font, "NotoSansArabic");
  EXPECT_EQ(samples[5]->font, "NotoSansDevanagari");
  EXPECT_EQ(samples[14]->font, "NotoSansCJKsc");
  world.FinishBuilding(canvas);
  world.StepFrames(2, 0.02f);

  const render::Image image = SceneRenderFixture::Get().Capture(world, kWidth, kHeight);
  ASSERT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
  const std::string path = (testing::OutputDir() / "language-samples.png").string();
  std::string error;
  ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
  std::cout << "language samples screenshot: " << path << "\n";

  // Every row has dark ink; the Arabic one at its right end, the others at their left.
  const auto inkShare = [&](int x0, int x1, int row) {
    // Row 0 covers y 46 to 158 and is searched from 60 to 132, which keeps its edges out of the
    // count.
    const int y0 = static_cast<int>(40 + row * kRow + 20), y1 = static_cast<int>(y0 + kRow - 52);
    int ink = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const uint8_t* p = image.At(x, y);
        // The text colour adds up to about 150 of 765 and the row's background to about 671, so
        // 300 counts the solid parts of letters and skips the background.
        ink += p[0] + p[1] + p[2] < 300;
      }
    return static_cast<float>(ink) / static_cast<float>(all);
  };
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    // The left window starts at 150, just past the flag's edge at 148, so a dark flag cannot pass
    // for text. The right one ends at 1030, where the text box ends.
    const float left = inkShare(150, 300, static_cast<int>(i));
    const float right = inkShare(860, 1030, static_cast<int>(i));
    // Only the side where the text is aligned is tested, since a short line need not reach the
    // other one.
    if (codes[i] == "ar")
      EXPECT_GT(right, 0.02f);
    else
      EXPECT_GT(left, 0.02f);
  }
  // The loop leaves its last code selected in static state, which later tests in the same process
  // would otherwise inherit.
  Localization::Reset();
}

}  // namespace
}  // namespace tov
