#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "platform/sdl/png_writer.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using namespace uitest;

const glm::vec4 kSky{0.37f, 0.78f, 1.0f, 1.0f};
const glm::vec4 kInk{0.18f, 0.11f, 0.31f, 1.0f};

const char* const kIcons[] = {"coin",   "gem",        "hint",         "heart",       "lock",
                              "gift",   "wheel",      "gear",         "star",        "close",
                              "play",   "pause",      "retry",        "skip",        "home",
                              "no_ads", "medal_gold", "medal_silver", "medal_bronze"};

RectTransform* Anchored(Transform* parent, const std::string& name, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 pos) {
  return MakeRect(parent, name, anchor, anchor, {0.5f, 0.5f}, size, pos);
}

Image* Picture(Transform* parent, const std::string& sprite, glm::vec2 anchor, glm::vec2 size,
               glm::vec2 pos, Image::Type type = Image::Type::Simple) {
  auto* img = Anchored(parent, sprite, anchor, size, pos)->gameObject()->AddComponent<Image>();
  img->SetSprite(sprite);
  img->type = type;
  img->preserveAspect = type == Image::Type::Simple;
  return img;
}

Text* Label(Transform* parent, const std::string& text, glm::vec2 anchor, glm::vec2 size,
            glm::vec2 pos, float fontSize, glm::vec4 colour) {
  auto* t = Anchored(parent, "label", anchor, size, pos)->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = fontSize;
  t->color = colour;
  t->wrap = false;
  return t;
}

// A sliced button with an icon and, when given, a caption.
void Button(Transform* parent, const std::string& colour, glm::vec2 anchor, glm::vec2 size,
            glm::vec2 pos, const std::string& icon, const std::string& caption) {
  Image* face = Picture(parent, "button_" + colour, anchor, size, pos, Image::Type::Sliced);
  Transform* t = face->transform();
  const float iconX = caption.empty() ? 0.0f : -size.x * 0.5f + 80.0f;
  Picture(t, icon, {0.5f, 0.5f}, {84, 84}, {iconX, 8});
  if (!caption.empty())
    Label(t, caption, {0.5f, 0.5f}, {size.x - 150.0f, 80}, {40, 10},
          std::min(60.0f, size.y * 0.42f), glm::vec4(1.0f));
}

// Counters in small sliced panels and wide buttons of every colour: the
// frames stretched to several sizes. Needs about 500 units of height.
void BuildStrip(Transform* root, float y) {
  const char* icons[] = {"coin", "gem", "heart"};
  const char* counts[] = {"1250", "35", "5"};
  for (int i = 0; i < 3; ++i) {
    Image* pill = Picture(root, "panel", {0.5f, 0.5f}, {300, 110}, {-330.0f + 330.0f * i, y + 170},
                          Image::Type::Sliced);
    Picture(pill->transform(), icons[i], {0.0f, 0.5f}, {80, 80}, {58, 4});
    Label(pill->transform(), counts[i], {0.5f, 0.5f}, {170, 70}, {30, 4}, 52, kInk);
  }
  Button(root, "green", {0.5f, 0.5f}, {480, 140}, {-255, y}, "play", "Play");
  Button(root, "blue", {0.5f, 0.5f}, {480, 140}, {255, y}, "gift", "Gifts");
  const char* colours[] = {"orange", "red", "grey"};
  const char* glyphs[] = {"wheel", "retry", "home"};
  const char* captions[] = {"Spin", "Retry", "Home"};
  for (int i = 0; i < 3; ++i)
    Button(root, colours[i], {0.5f, 0.5f}, {320, 120}, {-340.0f + 340.0f * i, y - 165}, glyphs[i],
           captions[i]);
}

// Every picture with its name, and a reward panel with buttons of each
// colour; on screens tall enough, a strip of counters and wide buttons too.
void BuildSheet(World& world, int width, int height) {
  Canvas* canvas = MakeCanvas(world, width, height);
  Transform* root = canvas->transform();
  auto* sky = MakeRect(root, "sky", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                  ->gameObject()
                  ->AddComponent<Image>();
  sky->color = kSky;
  Label(root, "Tovarin UI art", {0.5f, 1.0f}, {1000, 90}, {0, -60}, 64, glm::vec4(1.0f));
  // Laid out to fit the 1080 x 1440 units of a 3:4 screen; taller screens
  // get more sky between the pictures and the panel.
  constexpr int kColumns = 5;
  for (size_t i = 0; i < std::size(kIcons); ++i) {
    const glm::vec2 cell(-420.0f + 210.0f * static_cast<float>(i % kColumns),
                         -175.0f - 172.0f * static_cast<float>(i / kColumns));
    Picture(root, kIcons[i], {0.5f, 1.0f}, {120, 120}, cell);
    Label(root, kIcons[i], {0.5f, 1.0f}, {210, 40}, cell + glm::vec2(0, -78), 28, kInk);
  }

  Image* panel = Picture(root, "panel", {0.5f, 0.0f}, {960, 580}, {0, 320}, Image::Type::Sliced);
  Transform* p = panel->transform();
  Picture(p, "close", {1.0f, 1.0f}, {100, 100}, {-26, -26});
  Label(p, "Level complete!", {0.5f, 0.0f}, {700, 80}, {0, 535}, 56, kInk);
  for (int s = 0; s < 3; ++s)
    Picture(p, "star", {0.5f, 0.0f}, {s == 1 ? 120.0f : 100.0f, s == 1 ? 120.0f : 100.0f},
            {-130.0f + 130.0f * s, s == 1 ? 432.0f : 420.0f});
  Picture(p, "coin", {0.5f, 0.0f}, {64, 64}, {-250, 340});
  Label(p, "1250", {0.5f, 0.0f}, {180, 64}, {-140, 340}, 50, kInk);
  Picture(p, "gem", {0.5f, 0.0f}, {64, 64}, {90, 340});
  Label(p, "35", {0.5f, 0.0f}, {140, 64}, {180, 340}, 50, kInk);
  Button(p, "green", {0.5f, 0.0f}, {560, 140}, {0, 230}, "play", "Continue");
  const char* colours[] = {"blue", "orange", "red", "grey"};
  const char* icons[] = {"home", "retry", "skip", "lock"};
  for (int b = 0; b < 4; ++b)
    Button(p, colours[b], {0.5f, 0.0f}, {150, 130}, {-270.0f + 180.0f * b, 88}, icons[b], "");
  const float unitsTall = static_cast<float>(height) * 1080.0f / static_cast<float>(width);
  // Midway between the pictures (800 units from the top) and the panel
  // (610 from the bottom), whatever the height.
  if (unitsTall >= 1900.0f) BuildStrip(root, -95.0f);
}

// Puts back the GL context that was current (the GL tests share another).
struct KeepContext {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  ~KeepContext() {
    if (window != nullptr) SDL_GL_MakeCurrent(window, context);
  }
};

// Shares of the picture that are sky and that are the placeholder's magenta.
struct Coverage {
  float sky = 0.0f, magenta = 0.0f;
};
Coverage Measure(const render::Image& im) {
  size_t sky = 0, magenta = 0;
  const glm::ivec3 skyRgb(glm::vec3(kSky) * 255.0f + 0.5f);
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const uint8_t* p = im.At(x, y);
      const glm::ivec3 rgb(p[0], p[1], p[2]);
      sky += glm::all(glm::lessThanEqual(glm::abs(rgb - skyRgb), glm::ivec3(2)));
      magenta += p[0] > 240 && p[1] < 20 && p[2] > 240;
    }
  const float n = static_cast<float>(im.width) * static_cast<float>(im.height);
  return {static_cast<float>(sky) / n, static_cast<float>(magenta) / n};
}

TEST(UiArtSheet, EveryPictureAndASlicedPanelDrawAtPhoneAndTabletSizes) {
  TOV_REQUIRE_SCENE_GL();
  const struct {
    int width, height;
    const char* file;
  } shots[] = {
      {1080, 1920, "ui-art.png"}, {1536, 2048, "ui-art-3x4.png"}, {1080, 2400, "ui-art-9x20.png"}};
  for (const auto& s : shots) {
    SCOPED_TRACE(s.file);
    {
      KeepContext keep;
      ASSERT_GT(SceneRenderFixture::Get().Context().LoadUiArt(s.width, s.height), 20);
    }
    World world;
    BuildSheet(world, s.width, s.height);
    world.StepFrames(2, 0.02f);
    const render::Image image = SceneRenderFixture::Get().Capture(world, s.width, s.height);
    ASSERT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
    const std::string path = (testing::OutputDir() / s.file).string();
    std::string error;
    ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
    std::cout << "UI art sheet: " << path << "\n";
    // Every picture is drawn (no placeholder shows) and the pictures and the
    // panel cover a good part of the sky.
    const Coverage c = Measure(image);
    EXPECT_EQ(c.magenta, 0.0f);
    EXPECT_GT(c.sky, 0.25f);
    EXPECT_LT(c.sky, 0.8f);
  }
}

}  // namespace
}  // namespace tov
