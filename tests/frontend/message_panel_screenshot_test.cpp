// The message box drawn by the front end's renderer: a dimmed screen, the
// frame of the UI art with its title, the message and the OK button.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/panel_manager.h"
#include "game/screens/panel_views.h"
#include "platform/sdl/png_writer.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

// Opens a message box on an otherwise empty canvas and checks its frame, title and button by
// colour at fixed pixels. It then closes the box and captures the same world again, and comparing
// the two pictures shows how much the dim darkened the screen. The picture is half the 1080-unit
// reference width, so each layout length halves in pixels.
constexpr int kWidth = 540, kHeight = 960;

TEST(MessagePanelScreenshot, TheMessageBoxReadsOverADimmedScreen) {
  TOV_REQUIRE_SCENE_GL();
  const PanelLook look;
  testing::UseUiArt(kWidth, kHeight);
  const glm::vec3 cream(1.0f, 0.97f, 0.88f);  // the frame art's face

  World world;
  world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
  GameObject* panels = testing::BuildPanelsCanvas(world);
  GameObject* canvas = panels->transform()->parent()->gameObject();
  MessagePanel* message = BuildMessagePanel(world, panels->transform(), look);
  panels->AddComponent<PanelManager>();
  world.FinishBuilding(canvas);
  message->SetUp("Your progress is saved.\nSee you tomorrow!", "MESSAGE", false);
  world.StepFrames(5, 0.02f);

  const render::Image image = SceneRenderFixture::Get().Capture(world, kWidth, kHeight);
  ASSERT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
  const std::string path = (testing::OutputDir() / "message-panel-screenshot.png").string();
  std::string error;
  ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
  std::cout << "message panel screenshot: " << path << "\n";

  // Half-size screen: the 880 × 640 frame is 440 × 320 pixels in the middle.
  const int left = kWidth / 2 - 220, right = kWidth / 2 + 220;
  // The frame covers x 50 to 490 and y 320 to 640; the sample areas below are offsets from these
  // edges.
  const int top = kHeight / 2 - 160, bottom = kHeight / 2 + 160;
  const auto brightness = [](const render::Image& im, int x, int y) {
    const uint8_t* p = im.At(x, y);
    return p[0] + p[1] + p[2];
  };
  // Chroma says little about how bright a pixel is, so a darkened cream could match as well. The
  // face adds up to about 727 of 765, and asking for more than 600 rules the dark ones out.
  const auto frameColoured = [&](int x, int y) {
    return brightness(image, x, y) > 600 &&
           testing::SameChroma(testing::PixelColor(image, x, y), cream, 0.03f);
  };
  // Two pixels in from both edges lies outside the rounded corner, so the dimmed background should
  // show there.
  EXPECT_FALSE(frameColoured(left + 2, top + 2)) << "the frame's corners are round";
  EXPECT_TRUE(frameColoured(left + 16, kHeight / 2)) << "its sides are straight";

  EXPECT_GT(ShareOfChroma(image, left + 40, top + 100, right - 40, top + 130, cream, 0.03f), 0.5f);
  // Letters fill little of the title strip, so 5% is enough here, while the solid button below has
  // to fill half of its area.
  EXPECT_GT(ShareOfChroma(image, left + 60, top + 20, right - 60, top + 70,
                          glm::vec3(look.titleColour), 0.08f),
            0.05f)
      << "the orange title sits at the top";
  EXPECT_GT(ShareOfChroma(image, kWidth / 2 - 70, bottom - 68, kWidth / 2 + 70, bottom - 32,
                          glm::vec3(look.confirmColour), 0.06f),
            0.5f)
      << "the green OK button sits at the bottom";

  // The dim darkens what is behind the box; it goes with the box.
  message->Close();
  // 20 steps give the box 0.4 s to close. The assertion after them makes sure the second picture
  // is not taken with the box still up.
  world.StepFrames(20, 0.02f);
  ASSERT_FALSE(message->gameObject()->activeSelf());
  const render::Image behind = SceneRenderFixture::Get().Capture(world, kWidth, kHeight);
  ASSERT_FALSE(behind.Empty());
  // Opposite corners of the screen, both well outside the frame, so only the dim can make a
  // difference there.
  for (const glm::ivec2 at : {glm::ivec2(20, 20), glm::ivec2(kWidth - 20, kHeight - 20)}) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    // Less than half as bright: a background of 600 has to drop below 300. A black background
    // would fail, since 0 is not less than 0.
    EXPECT_LT(brightness(image, at.x, at.y), brightness(behind, at.x, at.y) / 2);
  }
}

}  // namespace
}  // namespace tov
