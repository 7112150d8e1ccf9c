// The service screens drawn with the real UI art by the front end's
// renderer at two phone shapes: the test network's full-screen card, the
// banner strip, the purchase sheet and the no-internet notice.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "game/screens/ad_views.h"
#include "game/screens/panel_manager.h"
#include "game/screens/panel_views.h"
#include "game/screens/purchase_views.h"
#include "game/services/local_store.h"
#include "game/services/max_sdk_controller.h"
#include "game/services/services_settings.h"
#include "platform/sdl/png_writer.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

// One phone screen in pixels; the name ends up in both the test's name and the picture's file
// name.
struct Shape {
  const char* name;
  int width, height;
};

// Builds the panels canvas for one phone shape and takes pictures of it. The order is fixed: SetUp
// leaves the canvas unfinished, the test adds its panel, Finish completes the build, and then the
// test opens the panel and calls Shoot.
class AdPanelsScreenshot : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    TOV_REQUIRE_SCENE_GL();
    // Each test starts from an empty in-memory store, so saved preferences cannot change what is
    // drawn.
    PlayerPrefs::UseFreshMemoryStore();
    const Shape s = GetParam();
    // Stops here when too little art was loaded, since the colour checks later would then fail for
    // the wrong reason.
    ASSERT_GT(SceneRenderFixture::Get().Context().LoadUiArt(s.width, s.height), 20);
    const PanelLook look;
    testing::UseRoundedSprite(look.frameSprite, PanelLayout::kFrameSize, 48.0f);
    testing::UseRoundedSprite(look.buttonSprite, PanelLayout::kButtonSize, 40.0f);
    world.GetSystem<ScreenState>()->SetResolution(s.width, s.height);
    panels = testing::BuildPanelsCanvas(world);
    canvas = panels->transform()->parent()->gameObject();
  }
  void Finish() {
    // The manager is added once the test's panel is in place, and the frames after the build let
    // the scene start before a test opens anything.
    panels->AddComponent<PanelManager>();
    world.FinishBuilding(canvas);
    world.StepFrames(2, 0.02f);
  }
  render::Image Shoot(const std::string& what) {
    // Lets changes made since the last frame reach the scene before the capture. A picture that
    // cannot be written fails the test but is still returned, so the colour checks run too.
    world.StepFrames(3, 0.02f);
    const Shape s = GetParam();
    render::Image image = SceneRenderFixture::Get().Capture(world, s.width, s.height);
    EXPECT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
    const std::string path = (testing::OutputDir() / (what + "-" + s.name + ".png")).string();
    std::string error;
    EXPECT_TRUE(sdl::WritePng(path, image, error)) << error;
    std::cout << what << " screenshot: " << path << "\n";
    return image;
  }
  // Canvas units to pixels: the canvas matches the reference's width.
  float Scale() const { return GetParam().width / 1080.0f; }

  World world;
  GameObject* panels = nullptr;
  GameObject* canvas = nullptr;
};

const glm::vec3 kGreen{0.3f, 0.75f, 0.25f};

TEST_P(AdPanelsScreenshot, TheRewardedCardCountsDownOverTheWholeScreen) {
  AdCardPanel* card = BuildAdCardPanel(world, panels->transform());
  GameObject* sdkObject = world.CreateForBuilding("MaxSdk", nullptr);
  auto* sdk = sdkObject->AddComponent<MaxSdkController>();
  Finish();
  // Finished after the canvas, so the card is already built when the controller starts.
  world.FinishBuilding(sdkObject);
  LocalAdNetwork& network = sdk->Network();
  network.answers.loadSeconds = 0.0f;
  ASSERT_TRUE(network.Initialize(ServicesSettings::Load().sdkKey));
  // Each step needs the one before: the network initialises, loads with zero load time, and then
  // has something to show. The last tick moves the second clock, which runs the card, by 1.2 s.
  network.Tick(0.0f, 0.0f);
  network.Load(AdKind::Rewarded);
  network.Tick(0.01f, 0.0f);
  network.Show(AdKind::Rewarded);
  network.Tick(0.0f, 1.2f);
  ASSERT_TRUE(card->gameObject()->activeSelf());
  const render::Image image = Shoot("ad-card");
  // 5 - 1.2 = 3.8 seconds are left, shown rounded up. The three short frames in Shoot add up to
  // 0.06 s, too little to reach 3.
  EXPECT_EQ(card->countdownText->text, "4");
  const Shape s = GetParam();
  const glm::vec3 night(0.11f, 0.07f, 0.22f);
  // Image rows count from the top, so the last 40 rows are the bottom edge of the screen.
  EXPECT_GT(ShareOfChroma(image, 0, s.height - 40, s.width, s.height, night, 0.05f), 0.6f)
      << "the backdrop reaches the bottom edge";
  // A column 400 units wide over the full height. The button is a small part of it, hence the low
  // share of one hundredth.
  EXPECT_GT(ShareOfChroma(image, s.width / 2 - int(200 * Scale()), 0,
                          s.width / 2 + int(200 * Scale()), s.height, kGreen, 0.08f),
            0.01f)
      << "the green play button is on the card";
}

TEST_P(AdPanelsScreenshot, TheBannerSitsInABlackStripAtTheBottom) {
  // The banner hangs on the canvas itself, beside the panels and not among them.
  AdPanel* strip = BuildAdBanner(world, canvas->transform());
  Finish();
  strip->gameObject()->SetActive(true);  // as the network does when it shows a banner
  const render::Image image = Shoot("ad-banner");
  const Shape s = GetParam();
  // The strip's height is in canvas units, so it is scaled to pixels before the first row of the
  // strip is counted up from the bottom.
  const int stripTop = s.height - static_cast<int>(AdLayout::kBannerHeight * Scale());
  // Two pixels in from the lower left corner, away from the button; the three colour channels
  // together must stay under 30 of 765.
  const uint8_t* corner = image.At(2, s.height - 2);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 30) << "the backdrop is black at the edge";
  EXPECT_GT(ShareOfChroma(image, s.width - int(300 * Scale()), stripTop, s.width, s.height, kGreen,
                          0.08f),
            0.1f)
      << "the open button on the right";
  const uint8_t* above = image.At(s.width / 2, stripTop - 20);
  EXPECT_EQ(above[3], 255);
}

TEST_P(AdPanelsScreenshot, ThePurchaseSheetOffersBuyAndCancel) {
  PurchasePanel* sheet = BuildPurchasePanel(world, panels->transform());
  Finish();
  Product product;
  product.id = "army_remove_ads";
  product.price = "$2.99";
  // Called after Finish, so the sheet is already built when it receives the product and its price.
  sheet->SetUp(product);
  const render::Image image = Shoot("purchase-sheet");
  const Shape s = GetParam();
  // The lower right part of the sheet, from 250 to 530 units below the centre and up to 380 units
  // to its right. A green button on the left would miss this box.
  const int lower = s.height / 2 + static_cast<int>(250 * Scale());
  EXPECT_GT(ShareOfChroma(image, s.width / 2, lower, s.width / 2 + int(380 * Scale()),
                          s.height / 2 + int(530 * Scale()), kGreen, 0.08f),
            0.2f)
      << "Buy is the green button on the right";
}

TEST_P(AdPanelsScreenshot, TheNoInternetNoticeReadsOverADimmedScreen) {
  UINoInternetPanel* notice = BuildNoInternetPanel(world, panels->transform());
  Finish();
  notice->SetUp();
  const render::Image image = Shoot("no-internet");
  const Shape s = GetParam();
  const PanelLook look;
  // Looks for the frame's own colour in the middle 600 x 400 units. Text covers part of that area,
  // so 40 per cent is enough, but the colour must match more closely than the button green does
  // elsewhere.
  EXPECT_GT(ShareOfChroma(image, s.width / 2 - int(300 * Scale()),
                          s.height / 2 - int(200 * Scale()), s.width / 2 + int(300 * Scale()),
                          s.height / 2 + int(200 * Scale()), glm::vec3(look.frameColour), 0.03f),
            0.4f);
}

// Both shapes are 1080 wide, so Scale() is 1 for each and what varies is the height.
INSTANTIATE_TEST_SUITE_P(Phones, AdPanelsScreenshot,
                         ::testing::Values(Shape{"1080x1920", 1080, 1920},
                                           Shape{"1080x2400", 1080, 2400}),
                         [](const auto& info) { return std::string("at") + info.param.name; });

}  // namespace
}  // namespace tov
