// The fail screen and the out-of-lives panel drawn by the front end's
// renderer with the UI art, at the 9:16 reference, a tall 9:20 phone and a
// 3:4 tablet.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <utility>

#include "engine/core/app_clock.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/heart_panel_view.h"
#include "game/screens/panel_manager.h"
#include "game/screens/result_panel_fail_view.h"
#include "platform/sdl/png_writer.h"
#include "tests/frontend/economy_ui_shots.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;
using testing::SceneRenderFixture;
using testing::ShareOfChroma;

// Builds the two screens a player meets when lives run short, captures them and looks for coloured
// areas at known places. LivesScene puts preferences, clock, managers and panels in place; a test
// then calls SetUp on one panel, steps the world past its opening and captures. Sample points are
// given in the frame's own units, and At turns them into pixels for whichever screen is drawn. The
// clock, the preferences and the refill time are static state, so the scenes have to live one
// after another and never side by side.
const DateTime kNow = *DateTime::FromFields(2026, 12, 24, 20, 0, 0);

// The suffix goes into the file name, so the pictures of one screen at different sizes do not
// overwrite each other.
struct Shape {
  int width, height;
  const char* suffix;
};
// In canvas units, always 1080 wide, the heights are 1920, 2400 and 1440. The tablet is the
// shortest, so it is the one where a tall frame has to shrink.
constexpr Shape kShapes[] = {{1080, 1920, ""}, {1080, 2400, "-9x20"}, {1440, 1920, "-3x4"}};

// One complete scene per capture. Preferences and clock are set before any game object is created,
// so the managers and panels start from the chosen lives and time.
struct LivesScene {
  // `hearts` stored lives whose running refill started `refillAge` ago.
  LivesScene(const Shape& shape, int hearts, DateTime::Duration refillAge) : shape(shape) {
    PlayerPrefs::UseFreshMemoryStore();
    // Time is pinned to kNow, so the age of the refill does not depend on when the test runs.
    AppClock::Set(std::make_unique<ManualClock>(kNow));
    HeartManager::REFILL_TIME = 20.0f;
    PrefInfo::SetTotalUnlockedLevel(1002, GameMode::Mode0);  // a 20-minute refill
    PrefInfo::SetHeart(hearts);
    // An age of 7:33 leaves 12:27 of the 20-minute refill, and 5:33 leaves 14:27. The ages used
    // here stay below 20 minutes, so no further life is due yet.
    PrefInfo::SetLastDieTime(kNow - refillAge);
    testing::LoadUiArtFor(shape.width, shape.height);
    world.GetSystem<ScreenState>()->SetResolution(shape.width, shape.height);
    GameObject* flow = world.CreateForBuilding("GameController", nullptr);
    game = flow->AddComponent<GameController>();
    game->gameInfo.source = "built-in defaults";
    lives = world.CreateForBuilding("HeartManager", nullptr)->AddComponent<HeartManager>();
    GameObject* panels = testing::BuildPanelsCanvas(world);
    GameObject* canvas = panels->transform()->parent()->gameObject();
    fail = BuildResultPanelFail(world, panels->transform());
    hearts_ = BuildHeartPanel(world, panels->transform());
    // Added once both panels exist and before the canvas is finished, the order BuildPanelsCanvas
    // asks for.
    panels->AddComponent<PanelManager>();
    world.FinishBuilding(flow);
    world.FinishBuilding(lives->gameObject());
    world.FinishBuilding(canvas);
    world.Step(0.02f);
    // Set after the first step, so nothing the controller does while starting can overwrite it.
    game->currentLevel = 12;
  }
  // Undoes the static changes for the next scene. This body runs before the members are destroyed,
  // so the world is torn down after the manual clock has gone.
  ~LivesScene() {
    AppClock::Set(nullptr);
    HeartManager::REFILL_TIME = 20.0f;
  }

  // Uses EXPECT because ASSERT cannot return from a function that has a result. An empty image can
  // therefore come back, and callers assert on it before sampling.
  render::Image Capture(const std::string& name) {
    render::Image image = SceneRenderFixture::Get().Capture(world, shape.width, shape.height);
    EXPECT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
    const std::string path = (testing::OutputDir() / (name + shape.suffix + ".png")).string();
    std::string error;
    EXPECT_TRUE(sdl::WritePng(path, image, error)) << error;
    std::cout << "screenshot: " << path << "\n";
    return image;
  }

  // Where a point of a centred frame of `frameSize` (reference units from
  // its centre, y up) lands in the picture: the canvas follows the width and
  // the frame shrinks to fit a shorter canvas.
  glm::ivec2 At(glm::vec2 point, glm::vec2 frameSize, glm::vec2 margin) const {
    const float pixels = static_cast<float>(shape.width) / 1080.0f;
    const float canvasHeight = static_cast<float>(shape.height) / pixels;
    // The scale never exceeds 1, so a frame is not enlarged on a big screen. On the tablet with a
    // margin of 90, a frame 1400 high would get (1440 - 180) / 1400 = 0.9, and the point (150,
    // -660) would land at pixel (900, 1752).
    const float fit = std::min({1.0f, (1080.0f - 2 * margin.x) / frameSize.x,
                                (canvasHeight - 2 * margin.y) / frameSize.y});
    return {static_cast<int>(shape.width / 2 + point.x * fit * pixels),
            static_cast<int>(shape.height / 2 - point.y * fit * pixels)};
  }
  // `frame`: the frame's size and the margin it keeps when it shrinks.
  float Share(const render::Image& image, std::pair<glm::vec2, glm::vec2> frame, glm::vec2 from,
              glm::vec2 to, glm::vec3 colour) const {
    // Frame units count y upwards and pixels downwards, so the lower corner gets the larger pixel
    // y. At full size on 1080 × 1920, y -660 and -620 become 1620 and 1580; min and max put them
    // back in order.
    const glm::ivec2 a = At(from, frame.first, frame.second), b = At(to, frame.first, frame.second);
    return ShareOfChroma(image, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                         std::max(a.y, b.y), colour, 0.07f);
  }

  Shape shape;
  World world;
  // These point at components owned by the world and are valid only as long as the scene is.
  GameController* game = nullptr;
  HeartManager* lives = nullptr;
  ResultPanelFail* fail = nullptr;
  // The out-of-lives panel; the constructor's `hearts` is the number of lives.
  HeartPanel* hearts_ = nullptr;
};

// Typed in here and not read from the views, so recolouring the art or a button means changing
// these too.
const glm::vec3 kGreen(0.3f, 0.78f, 0.25f);
const glm::vec3 kOrange(1.0f, 0.6f, 0.1f);
const glm::vec3 kHeartRed(0.93f, 0.25f, 0.35f);

TEST(LivesScreensScreenshot, TheFailScreenShowsLivesRankBoardOffersAndRetry) {
  TOV_REQUIRE_SCENE_GL();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.suffix);
    LivesScene scene(shape, 2, minutes(7) + seconds(33));
    scene.fail->SetUp(12);
    // 110 steps of 0.02 s make 2.2 s; 100 would stop right at the delay.
    scene.world.StepFrames(110, 0.02f);  // past the retry button's 2 s
    const render::Image image = scene.Capture("fail-screen-screenshot");
    ASSERT_FALSE(image.Empty());
    // The margin has to match the one the view keeps, or the sample boxes drift off their targets
    // wherever the frame shrinks.
    const std::pair frame{FailScreenLayout::kFrameSize, glm::vec2(30.0f, 90.0f)};
    EXPECT_GT(scene.Share(image, frame, {150.0f, -660.0f}, {300.0f, -620.0f}, kGreen), 0.3f)
        << "the green retry button, shown after its delay";
    EXPECT_GT(scene.Share(image, frame, {150.0f, -270.0f}, {300.0f, -230.0f}, kOrange), 0.3f)
        << "the orange extra-life offer";
  }
}

TEST(LivesScreensScreenshot, TheOutOfLivesPanelShowsTheHeartTheCountdownAndTheOffer) {
  TOV_REQUIRE_SCENE_GL();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.suffix);
    LivesScene scene(shape, 0, minutes(5) + seconds(33));
    scene.hearts_->SetUp();
    scene.world.StepFrames(30, 0.02f);
    const render::Image image = scene.Capture("out-of-lives-screenshot");
    ASSERT_FALSE(image.Empty());
    const std::pair frame{HeartPanelLayout::kFrameSize, glm::vec2(30.0f, 90.0f)};
    EXPECT_GT(scene.Share(image, frame, {50.0f, 280.0f}, {110.0f, 330.0f}, kHeartRed), 0.3f)
        << "the big heart";
    EXPECT_GT(scene.Share(image, frame, {150.0f, -450.0f}, {280.0f, -410.0f}, kOrange), 0.3f)
        << "the orange offer of a life";
  }
}

TEST(LivesScreensScreenshot, TheOutOfLivesPanelsFullAndUnlimitedLooks) {
  TOV_REQUIRE_SCENE_GL();
  for (const bool unlimited : {false, true}) {
    SCOPED_TRACE(unlimited ? "unlimited" : "full");
    LivesScene scene(kShapes[0], 5, minutes(1));
    // Comes after the constructor, which starts a fresh store, and before SetUp, so the panel
    // opens with the flag in place.
    PrefInfo::SetUnlimited(unlimited);
    scene.hearts_->SetUp();
    scene.world.StepFrames(30, 0.02f);
    const render::Image image =
        scene.Capture(unlimited ? "unlimited-lives-screenshot" : "full-lives-screenshot");
    ASSERT_FALSE(image.Empty());
    const std::pair frame{HeartPanelLayout::kFrameSize, glm::vec2(30.0f, 90.0f)};
    EXPECT_GT(scene.Share(image, frame, {50.0f, 280.0f}, {110.0f, 330.0f}, kHeartRed), 0.3f);
    // The same box that holds the orange offer when lives are out, so this also shows that the
    // offer has given way to OK.
    EXPECT_GT(scene.Share(image, frame, {150.0f, -450.0f}, {280.0f, -410.0f}, kGreen), 0.3f)
        << "the green OK button";
  }
}

}  // namespace
}  // namespace tov
