// The whole game through its screens, as a player meets it: the loader, the
// home screen with the first level behind it, a run, the win screen paying
// its coins, the next level, a loss, the fail screen and its retry.
#include "frontend/game_app.h"

#include <gtest/gtest.h>
#include <source_dir.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "frontend/crowd_pilot.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/game_loader.h"
#include "game/screens/finish_endless_panel.h"
#include "game/screens/game_ui.h"
#include "game/screens/home.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_fail.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

using frontend::CrowdPilot;
using frontend::GameApp;

// The gate's left panel adds thirty members: a bot that steers wins, one
// that runs straight loses.
constexpr const char* kLevel = TOVARIN_SOURCE_DIR "/tests/frontend/data/steer_or_lose_level.json";
constexpr glm::vec2 kTrack{540.0f, 900.0f};  // the middle of the screen, where no button is

// A screen counts as open when it and its parents are active. A null pointer gives false, so an
// Instance that does not exist yet reads as closed, and EXPECT_FALSE(Open(...)) also passes for a
// screen that was never built.
bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

// Opens the game on a store in memory with a given level file. The constructor can only record a
// failed Open, because gtest's ASSERT macros cannot return from a constructor, so a test still has
// to assert that the home screen is reached.
struct Game {
  GameApp app;
  std::string error;

  explicit Game(const std::string& levelFile = kLevel, int unlockedLevel = 1) {
    frontend::GameAppOptions options;
    options.storePath = ":memory:";
    // Earlier progress has to be in the store before the app opens. The fresh store drops what
    // another test left, the unlocked level is written into it, and keepCurrentStore then tells
    // the app to go on with that store.
    if (unlockedLevel > 1) {
      PlayerPrefs::UseFreshMemoryStore();
      PrefInfo::SetTotalUnlockedLevel(unlockedLevel, GameMode::Mode0);
      options.keepCurrentStore = true;
    }
    options.levelFile = levelFile;
    EXPECT_TRUE(app.Open(std::move(options), error)) << error;
  }
  // Dereferences without a check, so call it only once app.game() is set; the tests first wait for
  // the home screen or for its refusal.
  GameController& game() { return *app.game(); }
  // Steps with the bot's finger on the crowd until pred holds.
  bool PlayUntil(CrowdPilot& pilot, const std::function<bool()>& pred, float seconds) {
    // The condition is tested before each step, so one that already holds costs no step. The time
    // limit is cut down to whole steps, and the pilot moves its finger before the step that reads
    // it.
    for (int i = 0; i < static_cast<int>(seconds / GameApp::kStep) && !pred(); ++i) {
      pilot.Frame();
      app.Step();
    }
    // Asked once more because the loop may have run out of steps, and the last of them may have
    // met the condition.
    return pred();
  }
};

TEST(GameApp, TheLoaderHandsOverToTheHomeScreenWithTheFirstLevelBehindIt) {
  Game g;
  g.app.StepFrames(2);  // the loader scene is built at the end of a frame and wakes in the next
  ASSERT_NE(g.app.loader(), nullptr);
  EXPECT_FALSE(g.app.gameSceneLoaded());
  ASSERT_TRUE(g.app.WaitUntilHome()) << g.app.error();
  EXPECT_EQ(g.app.loader(), nullptr);
  EXPECT_TRUE(MasterControl::Instance) << "the service hub survives the loader scene";
  EXPECT_TRUE(Open(Home::Instance.get()));
  EXPECT_FALSE(Open(GameUI::Instance.get()));
  EXPECT_EQ(g.game().currentLevel, 1);
  EXPECT_EQ(g.game().currentMode, GameMode::Mode0);
}

TEST(GameApp, AWinPaysAndLeadsHomeToTheNextLevelALossOffersTheRetry) {
  Game g;
  ASSERT_TRUE(g.app.WaitUntilHome()) << g.app.error();
  // Taken as a baseline so that the check after the win compares a difference, not a fixed purse.
  const int coinsBefore = PrefInfo::GetCoin();

  // Home: a tap on the track starts the run behind it.
  g.app.Tap(kTrack);
  // No step stands between the tap and this check: the run must have begun by the time Tap
  // returns.
  EXPECT_TRUE(g.game().isStart);
  EXPECT_FALSE(Open(Home::Instance.get()));
  EXPECT_TRUE(Open(GameUI::Instance.get()));

  CrowdPilot greedy(g.app.world(), "greedy");
  ASSERT_TRUE(g.PlayUntil(
      greedy, [] { return Open(ResultPanel::Instance.get()); }, 60.0f))
      << "the win screen";
  EXPECT_EQ(g.game().levelResult, LevelResult::Won);
  // Without this the next comparison would also hold for a win that earned and paid nothing.
  EXPECT_GT(g.game().currentEarnedCoin, 0);
  EXPECT_EQ(PrefInfo::GetCoin(), coinsBefore + g.game().currentEarnedCoin)
      << "the win screen pays the coins into the store";
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 2);

  // Next: home again with level 2 prepared behind it.
  ASSERT_TRUE(g.app.TapButton("NextButton"));
  ASSERT_TRUE(g.app.WaitUntilHome()) << g.app.error();
  EXPECT_EQ(g.game().currentLevel, 2);
  EXPECT_TRUE(Open(Home::Instance.get()));
  EXPECT_FALSE(Open(ResultPanel::Instance.get()));

  // A run that never steers loses: the fail screen, nothing stored.
  g.app.Tap(kTrack);
  ASSERT_TRUE(g.game().isStart);
  CrowdPilot idle(g.app.world(), "idle");
  ASSERT_TRUE(g.PlayUntil(
      idle, [] { return Open(ResultPanelFail::Instance.get()); }, 60.0f))
      << "the fail screen";
  EXPECT_EQ(g.game().levelResult, LevelResult::Lost);
  // Still the 2 that the win on level 1 left behind; the loss on level 2 neither raises nor lowers
  // it.
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 2);

  // Retry (shown after 2 s): the same level with the HUD, waiting for a tap on the track.
  ASSERT_TRUE(g.app.StepUntil([&] { return g.app.FindButton("RetryButton") != nullptr; }, 3.0f));
  ASSERT_TRUE(g.app.TapButton("RetryButton"));
  ASSERT_TRUE(g.app.StepUntil([&] { return g.app.levelWaiting(); }, 2.0f));
  EXPECT_EQ(g.game().currentLevel, 2);
  EXPECT_TRUE(Open(GameUI::Instance.get()));
  EXPECT_FALSE(Open(Home::Instance.get()));
  // The wait comes before the tap because kTrack is the middle of the screen, where a panel still
  // closing could take the touch meant for the track.
  ASSERT_TRUE(g.app.StepUntil([] { return !Open(ResultPanelFail::Instance.get()); }, 1.0f))
      << "the fail screen's close animation ends";
  g.app.Tap(kTrack);
  EXPECT_TRUE(g.game().isStart);
}

TEST(GameApp, ThePlayButtonBuildsTheLevelAgainBehindTheOverlayAndTheNextTapStartsIt) {
  Game g;
  ASSERT_TRUE(g.app.WaitUntilHome()) << g.app.error();
  // The home screen has already built the level once. Comparing with this count shows below that
  // the play button builds it a second time and does not reuse the prepared one.
  const int prepared = g.game().playCount;
  ASSERT_TRUE(g.app.TapButton("PlayButton"));
  // Two flags are at work here: Home's isStarted turns true with the button, while the
  // controller's isStart stays false until the later tap on the track.
  EXPECT_TRUE(Home::Instance->isStarted);
  EXPECT_TRUE(Open(Controller::Instance->loadingLevel.get()));
  ASSERT_TRUE(g.app.StepUntil([&] { return g.app.levelWaiting(); }, 3.0f));
  EXPECT_EQ(g.game().playCount, prepared + 1);
  EXPECT_EQ(g.game().currentLevel, 1);
  EXPECT_FALSE(g.game().isStart);
  EXPECT_TRUE(Open(Home::Instance.get())) << "hidden, it still takes the tap that starts the run";
  g.app.Tap(kTrack);
  EXPECT_TRUE(g.game().isStart);
  EXPECT_FALSE(Open(Home::Instance.get()));
  EXPECT_TRUE(Open(GameUI::Instance.get()));
}

TEST(GameApp, TheBackKeyOnTheWinScreenGoesHomeOnce) {
  Game g;
  ASSERT_TRUE(g.app.WaitUntilHome()) << g.app.error();
  g.app.Tap(kTrack);
  CrowdPilot greedy(g.app.world(), "greedy");
  ASSERT_TRUE(g.PlayUntil(
      greedy, [] { return Open(ResultPanel::Instance.get()); }, 60.0f));
  InputState& input = *g.app.world().GetSystem<InputState>();
  // Pressed while the win screen has just opened, so this press falls inside the lock and must
  // change nothing.
  input.TapKey(Key::Escape);
  g.app.StepFrames(3);
  EXPECT_TRUE(Open(ResultPanel::Instance.get())) << "the key is locked for a second after opening";
  // Together with the three frames above this passes the one-second lock, so the next press is the
  // first to be answered.
  g.app.StepSeconds(1.0f);
  input.TapKey(Key::Escape);
  g.app.StepFrames(3);
  input.TapKey(Key::Escape);  // a second press inside the spacing answers nothing
  ASSERT_TRUE(g.app.WaitUntilHome()) << g.app.error();
  EXPECT_FALSE(Open(ResultPanel::Instance.get()));
  EXPECT_TRUE(Open(Home::Instance.get()));
  // Level 1 was won, so a single trip home gives level 2; the extra press must not have moved it
  // further.
  EXPECT_EQ(g.game().currentLevel, 2);
}

TEST(GameApp, AfterTheMainFamilysLastLevelTheHomeScreenDrawsFromTheShuffledPool) {
  // Starts with level 275 unlocked, the last one of the main family, so that one win crosses into
  // the random levels.
  Game g(kLevel, 275);
  ASSERT_TRUE(g.app.WaitUntilHome()) << g.app.error();
  EXPECT_EQ(g.game().currentLevel, 275);
  EXPECT_FALSE(g.game().isRandom);
  g.app.Tap(kTrack);
  CrowdPilot greedy(g.app.world(), "greedy");
  ASSERT_TRUE(g.PlayUntil(
      greedy, [] { return Open(ResultPanel::Instance.get()); }, 60.0f));
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 276);
  ASSERT_TRUE(g.app.TapButton("NextButton"));
  ASSERT_TRUE(g.app.WaitUntilHome()) << g.app.error();
  EXPECT_TRUE(g.game().isRandom);
  // The level is drawn from a shuffled pool, so the test checks the range and not one number.
  EXPECT_GE(g.game().currentLevel, 1);
  EXPECT_LE(g.game().currentLevel, 273) << "the pool holds levels 1 to 273";
  // Looked up through the same table as the screen's text, which keeps the check valid in whatever
  // language is active.
  EXPECT_EQ(Home::Instance->levelText->text,
            Localization::Get("/Common/RandomLevel", "RANDOM LEVEL"));
}

TEST(GameApp, TheSessionsClockIsTheOneTheScreensRead) {
  frontend::GameAppOptions options;
  options.storePath = ":memory:";
  // Thirty seconds before midnight. The clock moves only when the test advances it, so the 1.1 s
  // of game time stepped below leave the countdown at 00:00:30.
  options.clock = std::make_unique<ManualClock>(*DateTime::FromFields(2026, 3, 14, 23, 59, 30, 0));
  GameApp app;
  std::string error;
  ASSERT_TRUE(app.Open(std::move(options), error)) << error;
  ASSERT_NE(app.manualClock(), nullptr);
  ASSERT_TRUE(app.WaitUntilHome()) << app.error();
  app.StepSeconds(1.1f);
  Text* countdown = Home::Instance->homeCountdownText.get();
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->text, "00:00:30") << "the countdown to midnight on the session's clock";
  // 23:59:30 plus 40 s is 00:00:10 on the next day, which takes the session across midnight.
  app.manualClock()->Advance(std::chrono::seconds(40));
  app.StepSeconds(1.1f);
  EXPECT_FALSE(countdown->gameObject()->activeInHierarchy()) << "past midnight it goes";
}

TEST(GameApp, AWinIsInTheStoreFileTheSessionWasGiven) {
  // Named for this process: other checkouts may run the same test at once.
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                     ("game_app_store_" + std::to_string(getpid()) + ".sqlite3");
  // A file left by an earlier run would bring its own coins and unlocked level, and the exact
  // values below count on an empty start.
  std::filesystem::remove(file);
  // Declared outside the block because the app, and the controller holding the number, are gone
  // when the file is read.
  int earned = 0;
  {
    frontend::GameAppOptions options;
    options.storePath = file.string();
    options.levelFile = kLevel;
    GameApp app;
    std::string error;
    ASSERT_TRUE(app.Open(std::move(options), error)) << error;
    ASSERT_EQ(PlayerPrefs::Store().SaveProblem(), "") << "the session writes to the file";
    ASSERT_TRUE(app.WaitUntilHome()) << app.error();
    app.Tap(kTrack);
    CrowdPilot greedy(app.world(), "greedy");
    // This test holds a GameApp directly, without the Game helper, so it repeats the
    // pilot-then-step loop with a limit of 3000 steps.
    for (int i = 0; i < 3000 && !Open(ResultPanel::Instance.get()); ++i) {
      greedy.Frame();
      app.Step();
    }
    ASSERT_TRUE(Open(ResultPanel::Instance.get()));
    earned = app.game()->currentEarnedCoin;
  }
  PlayerPrefs::UseFreshMemoryStore();  // closes the file
  std::string error;
  // Read back through a second store opened on the path, so the values come from the file and not
  // from the memory of the session that wrote them.
  const std::unique_ptr<KeyValueStore> stored = OpenStoreForReading(file.string(), error);
  ASSERT_TRUE(stored) << error;
  EXPECT_GT(earned, 0);
  EXPECT_EQ(stored->GetInt("Coin", 0), earned);
  EXPECT_EQ(stored->GetInt(PrefInfo::TotalUnlockedLevelKey(GameMode::Mode0), 0), 2);
  std::filesystem::remove(file);
}

TEST(GameApp, ALevelTheContentCannotGiveIsRefusedWithTheEndOfContentNotice) {
  // Opening the app succeeds even though the level file does not exist; the error appears only
  // when the level is to be prepared, inside WaitUntilHome.
  Game g(TOVARIN_SOURCE_DIR "/tests/frontend/data/no_such_level.json");
  EXPECT_FALSE(g.app.WaitUntilHome(6.0f));
  EXPECT_NE(g.app.error().find("no_such_level"), std::string::npos) << g.app.error();
  EXPECT_TRUE(Open(FinishEndlessPanel::Instance.get()));
  EXPECT_FALSE(Open(Controller::Instance->loadingLevel.get()));
  EXPECT_FALSE(Open(Home::Instance.get()));
  g.app.Tap(kTrack);
  EXPECT_FALSE(g.game().isStart) << "nothing to start";
}

}  // namespace
}  // namespace tov
