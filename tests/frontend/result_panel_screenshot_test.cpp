// The win screen and its rank board drawn with the UI art by the front end's
// renderer, on a 9:16 and a 9:20 phone and a 3:4 tablet: the wallet's
// counters, the coins of the win, the rank board and the offers, then the
// doubled coins flying to the counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/coin_manager.h"
#include "game/economy/economy_ui_countdown.h"
#include "game/economy/pref_info.h"
#include "game/economy/reward_effect.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/panel_manager.h"
#include "game/screens/result_panel_views.h"
#include "game/services/master_control.h"
#include "tests/frontend/economy_ui_shots.h"
#include "tests/frontend/panel_sprites.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

// The name goes into the PNG file names and, after "at", into the names of the parameterised
// tests, where googletest takes only letters, digits and underscores.
struct Device {
  const char* name;
  int width, height;
};

// The game scene's part around the win screen: the level play controller,
// the service hub answering rewarded requests when the test says, the
// wallet with the screen's counters and the fly-in drawn over the panels.
struct WinScene {
  // Builds two separate trees, the services and the panels' canvas, and finishes both only when
  // their components are in place, the services first. The counters and the fly-in's target are
  // connected afterwards, because they need the finished panel.
  explicit WinScene(const Device& d) : device(d) {
    // This wipes the preferences, so a test that seeds scores or names has to do it after the
    // scene is constructed.
    PlayerPrefs::UseFreshMemoryStore();
    world.GetSystem<ScreenState>()->SetResolution(d.width, d.height);
    GameObject* services = world.CreateForBuilding("Services", nullptr);
    game = services->AddComponent<GameController>();
    game->gameInfo.source = "built-in defaults";
    hub = world.CreateForBuilding("MasterControl", services->transform())
              ->AddComponent<MasterControl>();
    // Hold leaves a rewarded request open until AnswerLocalAd is called, so a test picks the frame
    // in which the coins are doubled. The countdown test switches to the other mode.
    hub->localAdAnswer = MasterControl::LocalAdAnswer::Hold;
    wallet = world.CreateForBuilding("Wallet", services->transform())->AddComponent<CoinManager>();
    GameObject* panels = testing::BuildPanelsCanvas(world);
    // The panels object sits below the canvas. The canvas is the root to finish, and the fly-in
    // hangs on it beside the panels, not inside them.
    GameObject* canvas = panels->transform()->parent()->gameObject();
    win = BuildResultPanel(world, panels->transform());
    panels->AddComponent<PanelManager>();
    flyIn = RewardEffect::Build(canvas->transform());
    world.FinishBuilding(services);
    world.FinishBuilding(canvas);
    wallet->AddCounters(win->transform());
    // The coins fly to the first counter. It exists only after AddCounters, and at(0) throws if
    // there is none.
    flyIn->targets.emplace_back(wallet->coinPanels.at(0)->coinTransform.get());
    flyIn->sprites = {"coin"};
    flyIn->worldUnit = 100.0f;
    game->currentLevel = 12;
  }

  // A failed capture is only recorded here, since googletest's ASSERT macros cannot be used in a
  // function that returns a value. Callers whose next checks read pixels assert on Empty
  // themselves.
  render::Image Capture(const std::string& file) {
    render::Image image = SceneRenderFixture::Get().Capture(world, device.width, device.height);
    EXPECT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
    if (!image.Empty()) testing::WriteShot(image, file + "-" + device.name + ".png");
    return image;
  }
  Rect RectAt(const std::string& path) const {
    Transform* t = win->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<RectTransform>()->screenRect() : Rect{};
  }
  // The mean covers the whole rectangle, with any label or icon on it, so the tests compare
  // channels with a margin and not exact colours.
  glm::vec3 MeanAt(const render::Image& image, const std::string& path) const {
    return testing::MeanColour(image, testing::OnPicture(RectAt(path), device.height));
  }
  // A missing object or Text gives "(none)", so a wrong path shows up as a readable mismatch and
  // not as a crash.
  std::string TextAt(const std::string& path) const {
    Transform* t = win->transform()->Find(path);
    Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    return text ? text->text : "(none)";
  }

  Device device;
  World world;
  GameController* game = nullptr;
  MasterControl* hub = nullptr;
  CoinManager* wallet = nullptr;
  ResultPanel* win = nullptr;
  RewardEffect* flyIn = nullptr;
};

// Touching edges count as inside, so a part that fills the screen exactly still passes.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() &&
         inner.yMin() >= outer.yMin() && inner.yMax() <= outer.yMax();
}

class WinScreenShot : public ::testing::TestWithParam<Device> {};

TEST_P(WinScreenShot, CoinsRankBoardAndOffersOnTheArtThenTheDoubledCoinsFly) {
  TOV_REQUIRE_SCENE_GL();
  const Device& d = GetParam();
  // The art is loaded for this screen size before the scene is built. With too few pictures the
  // test ends here, as the colour checks below would mean nothing.
  ASSERT_GT(testing::LoadUiArtFor(d.width, d.height), 20);
  WinScene scene(d);
  scene.win->SetUp(12, 40, 30);
  scene.world.StepFrames(60, 0.02f);  // the rank board's climb is over
  const render::Image image = scene.Capture("win-screen");
  ASSERT_FALSE(image.Empty());
  // Magenta marks a picture that the art lacks, so the share must be exactly zero: a single such
  // pixel fails.
  EXPECT_EQ(testing::MagentaShare(image), 0.0f) << "every picture is in the art";

  // The whole panel and its ribbon stay on screen, however tall the screen.
  const Rect screen(0.0f, 0.0f, static_cast<float>(d.width), static_cast<float>(d.height));
  for (const char* part : {"Frame", "Frame/Ribbon", "Frame/CoinPanel", "Frame/NextButton"})
    EXPECT_TRUE(Inside(scene.RectAt(part), screen)) << part;
  // The store began empty, so the counter shows just the 40 coins of this win.
  EXPECT_EQ(scene.TextAt("Frame/CoinPanel/Amount"), "40") << "the wallet shows the paid coins";
  EXPECT_EQ(scene.TextAt("Frame/HintPanel/Amount"), "1");
  EXPECT_EQ(scene.TextAt("Frame/Coins/Amount"), "40");

  // Orange needs falling channels: (0.9, 0.6, 0.2) passes both comparisons, while a grey with
  // equal channels fails them.
  const glm::vec3 twice = scene.MeanAt(image, "Frame/DoubleButton");
  EXPECT_TRUE(twice.r > twice.g + 0.1f && twice.g > twice.b + 0.15f) << "the orange offer";
  const glm::vec3 next = scene.MeanAt(image, "Frame/NextButton");
  EXPECT_TRUE(next.g > next.r + 0.15f && next.g > next.b + 0.1f) << "the green way on";
  const glm::vec3 home = scene.MeanAt(image, "Frame/HomeButton");
  EXPECT_TRUE(home.b > home.r + 0.15f) << "the blue home button";
  const glm::vec3 you = scene.MeanAt(image, "Frame/Board/LeaderBoard/You");
  EXPECT_TRUE(you.r > you.b + 0.3f) << "the player's orange row";
  const glm::vec3 rival = scene.MeanAt(image, "Frame/Board/LeaderBoard/Rival3");
  // The three channels sum to 3 for pure white, so 2.2 asks for an average above 0.73.
  EXPECT_GT(rival.r + rival.g + rival.b, 2.2f) << "a rival's cream row";

  // The doubling granted: the coins burst from the amount and fly up to the
  // counter, which already shows them.
  scene.win->MultiplyCoin();
  scene.hub->AnswerLocalAd(true);
  // 12 frames are 0.24 s: the coins are still in the air, while the counter already reads 40 + 40
  // = 80.
  scene.world.StepFrames(12, 0.02f);
  const render::Image flying = scene.Capture("win-screen-doubled");
  ASSERT_FALSE(flying.Empty());
  EXPECT_EQ(scene.TextAt("Frame/CoinPanel/Amount"), "80");
  EXPECT_EQ(scene.TextAt("Frame/Coins/Amount"), "+80");
  EXPECT_TRUE(scene.flyIn->isActive);
  const glm::vec3 offer = scene.MeanAt(flying, "Frame/DoubleButton");
  // The spread between the strongest and weakest channel: 0.7 for (0.9, 0.6, 0.2) and 0 for any
  // grey. The greyed offer is compared with its own earlier picture, so no absolute shade is
  // fixed.
  const auto saturation = [](glm::vec3 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  };
  EXPECT_LT(saturation(offer), saturation(twice) - 0.1f) << "the used offer is greyed";
}

// The stand-in advertisement behind the doubling: the overlay counts the
// seconds down over the win screen, then goes and the coins are doubled.
TEST(RewardedCountdownShot, TheSecondsCountDownOverTheWinScreenThenTheCoinsDouble) {
  TOV_REQUIRE_SCENE_GL();
  const Device d{"1080x1920", 1080, 1920};
  ASSERT_GT(testing::LoadUiArtFor(d.width, d.height), 20);
  WinScene scene(d);
  // Two parents up from the win panel, past the panels object, is the canvas. Building the overlay
  // there keeps it outside the panels it has to cover.
  Transform* canvas = scene.win->transform()->parent()->parent();
  Text* countdown = BuildRewardedCountdown(canvas);
  scene.hub->localAdText.Reset(countdown);
  // Replaces the Hold set by the scene: the request now answers itself when its 3 seconds have run
  // out.
  scene.hub->localAdAnswer = MasterControl::LocalAdAnswer::Countdown;
  scene.hub->localAdSeconds = 3.0f;
  scene.win->SetUp(12, 40, 30);
  scene.world.StepFrames(40, 0.02f);
  // Pressing the real button, where the other test calls MultiplyCoin, also covers the way from
  // the click to the request.
  ASSERT_TRUE(scene.win->transform()
                  ->Find("Frame/DoubleButton")
                  ->gameObject()
                  ->GetComponent<Button>()
                  ->Click());
  scene.world.StepFrames(60, 0.02f);  // 1.2 s: two seconds to go
  const render::Image image = scene.Capture("rewarded-countdown");
  ASSERT_FALSE(image.Empty());
  ASSERT_TRUE(countdown->gameObject()->activeInHierarchy());
  Text* seconds =
      countdown->transform()->Find("Frame/Badge/Seconds")->gameObject()->GetComponent<Text>();
  // 3.0 − 1.2 leaves 1.8 s, which the badge shows as 2.
  EXPECT_EQ(seconds->text, "2");
  // Nothing is paid while the countdown runs; the other 40 coins come only at its end.
  EXPECT_EQ(PrefInfo::GetCoin(), 40);
  const glm::vec3 dimmed = scene.MeanAt(image, "Frame/NextButton");
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 1.2f) << "the win screen lies dimmed under it";

  // Together with the 60 frames before, this makes 160 × 0.02 = 3.2 s, just past the 3 seconds.
  scene.world.StepFrames(100, 0.02f);
  EXPECT_FALSE(countdown->gameObject()->activeInHierarchy());
  EXPECT_EQ(PrefInfo::GetCoin(), 80);
  EXPECT_EQ(scene.TextAt("Frame/CoinPanel/Amount"), "80");
}

INSTANTIATE_TEST_SUITE_P(Devices, WinScreenShot,
                         ::testing::Values(Device{"1080x1920", 1080, 1920},
                                           Device{"1080x2400", 1080, 2400},
                                           Device{"1440x1920", 1440, 1920}),
                         [](const auto& info) { return std::string("at") + info.param.name; });

// A player at the best place: the rivals above take the podium's medals.
class RankBoardShot : public ::testing::TestWithParam<Device> {};

TEST_P(RankBoardShot, ThePodiumShowsMedalsAndTheClimbSlidesThePlayerUp) {
  TOV_REQUIRE_SCENE_GL();
  const Device& d = GetParam();
  ASSERT_GT(testing::LoadUiArtFor(d.width, d.height), 20);
  WinScene scene(d);
  // Seeded after the scene, whose constructor empties the store, and before SetUp fills the board.
  // The player starts with 300 points in place 4, below rivals at 320, 360 and 410.
  PlayerPrefs::SetInt("Score0", 300);
  PlayerPrefs::SetInt("LevelLeaderBoard", 4);
  const std::vector<std::string> names = {"Mira", "Tovar", "Kasia"};
  for (int i = 1; i <= 3; ++i) PrefInfo::SetName(names[size_t(i - 1)], i);
  PrefInfo::SetScore1(320);
  PrefInfo::SetScore2(360);
  PrefInfo::SetScore3(410);
  scene.win->SetUp(12, 12, 6);
  scene.world.StepFrames(40, 0.02f);
  const render::Image podium = scene.Capture("rank-board-podium");
  ASSERT_FALSE(podium.Empty());
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const std::string row = "Frame/Board/LeaderBoard/Rival" + std::to_string(i);
    // A podium row shows either its medal or its place number, so one must be on and the other
    // off.
    EXPECT_TRUE(scene.win->transform()->Find(row + "/Medal")->gameObject()->activeSelf());
    EXPECT_FALSE(scene.win->transform()->Find(row + "/Place")->gameObject()->activeSelf());
    const glm::vec3 medal = scene.MeanAt(podium, row + "/Medal");
    EXPECT_GT(medal.r, 0.5f) << "a medal, not the cream plate's blank";
  }
  EXPECT_EQ(scene.TextAt("Frame/Board/LeaderBoard/You/Place"), "4");

  // The next win passes two of them; halfway through the climb the
  // player's row is between the slots.
  scene.win->Close();
  // 0.8 s pass between closing the panel and the next SetUp, so the second win opens on a panel
  // that has had time to close.
  scene.world.StepFrames(40, 0.02f);
  scene.win->SetUp(13, 60, 70);
  // 15 frames are 0.3 s, which catches the climb under way.
  scene.world.StepFrames(15, 0.02f);
  scene.Capture("rank-board-climb");
  // Slot 0 is where the player's row starts and slot 2 is two places higher, above the rivals at
  // 320 and 360 but below the one at 410. Strict comparisons on both sides fail if the row has not
  // moved or has already arrived.
  const float slot0 = scene.win->leaderBoard->listPos[0];
  const float slot2 = scene.win->leaderBoard->listPos[2];
  const float y = scene.win->leaderBoard->listElements[0]->rect->localPosition().y;
  EXPECT_GT(y, slot0);
  EXPECT_LT(y, slot2);
}

INSTANTIATE_TEST_SUITE_P(Devices, RankBoardShot,
                         ::testing::Values(Device{"1080x1920", 1080, 1920},
                                           Device{"1080x2400", 1080, 2400}),
                         [](const auto& info) { return std::string("at") + info.param.name; });

}  // namespace
}  // namespace tov
