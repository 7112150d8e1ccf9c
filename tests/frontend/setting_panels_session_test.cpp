// The settings and the pause as a player meets them in the whole game: the
// switches are stored and take effect at the tap and are still set after
// the game starts again; the pause holds the run still until it resumes,
// and its retry and home buttons start the level over and lead home.
#include <gtest/gtest.h>
#include <source_dir.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "frontend/game_app.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/game_ui.h"
#include "game/screens/home.h"
#include "game/screens/pause_panel.h"
#include "game/screens/setting_panel.h"

namespace tov {
namespace {

using frontend::GameApp;

// Plays the whole game through GameApp with taps, a key press and stepped time, then reads the
// outcome from the panels, the stored preferences and the world's clock. The first test opens the
// game twice on one store file, closing the store in between, so the second start has only the
// file to go by. The second test stays in one session and pauses three times, leaving by resume,
// retry and home. Opening and closing take time, so steps or bounded waits stand between a tap and
// the check of the panel.
constexpr const char* kLevel = TOVARIN_SOURCE_DIR "/tests/frontend/data/steer_or_lose_level.json";
constexpr glm::vec2 kTrack{540.0f, 900.0f};
constexpr const char* kSettings = "Canvas/Panels/SettingPanel/Frame/";
// The switches that start on. Low graphics starts off, so it is named on its own wherever it is
// checked.
constexpr const char* kRows[] = {"SoundRow", "MusicRow", "VibrationRow"};
constexpr const char* kPause = "Canvas/Panels/PausePanel/Frame/";

// A missing screen counts as closed, so this can be polled before the instance exists.
bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

// Whether the object at `path` below the panel's object is shown.
bool Shown(const Component* panel, const std::string& path) {
  // A missing panel or path counts as not shown, so a wrong path fails an expectation instead of
  // crashing.
  Transform* t = panel ? panel->transform()->Find(path) : nullptr;
  return t && t->gameObject()->activeInHierarchy();
}

// Reports a failed start itself and returns false, because ASSERT macros cannot be used in a
// function that returns bool. Callers stop on false.
bool OpenGame(GameApp& app, const std::string& store) {
  frontend::GameAppOptions options;
  options.storePath = store;
  options.levelFile = kLevel;
  std::string error;
  if (!app.Open(std::move(options), error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return app.WaitUntilHome();
}

// The wait only begins if the tap found its button; it gives up after 2 seconds.
bool OpenSettings(GameApp& app) {
  return app.TapButton("SettingsButton") &&
         app.StepUntil([] { return Open(SettingPanel::Instance.get()); }, 2.0f);
}

TEST(SettingPanelSession, EverySwitchTakesEffectAtTheTapAndIsStillSetAfterARestart) {
  // The process id keeps test processes running side by side off each other's file. Any leftover
  // is removed, as the first start must see the defaults.
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) /
      ("setting_panel_store_" + std::to_string(getpid()) + ".sqlite3");
  std::filesystem::remove(file);
  {
    // The block ends the first game before the store is closed and opened again.
    GameApp app;
    ASSERT_TRUE(OpenGame(app, file.string())) << app.error();
    EXPECT_EQ(Screen::renderScale(), 1.0f);
    ASSERT_TRUE(OpenSettings(app));
    EXPECT_FALSE(Open(Home::Instance.get())) << "the settings stand in for the home screen";
    EXPECT_TRUE(Shown(SettingPanel::Instance.get(), "Frame/LowGraphicsRow/Toggle/Off"));
    for (const char* row : kRows)
      EXPECT_TRUE(Shown(SettingPanel::Instance.get(), std::string("Frame/") + row + "/Toggle/On"))
          << row;
    for (const char* row : {"SoundRow", "MusicRow", "VibrationRow", "LowGraphicsRow"})
      ASSERT_TRUE(app.TapButton(std::string(kSettings) + row + "/Toggle")) << row;
    // Switched "off" for the three, "on" for low graphics: all at once.
    for (const char* row : kRows)
      EXPECT_TRUE(Shown(SettingPanel::Instance.get(), std::string("Frame/") + row + "/Toggle/Off"))
          << row;
    EXPECT_TRUE(Shown(SettingPanel::Instance.get(), "Frame/LowGraphicsRow/Toggle/On"));
    // The fallback of -1 tells a switch that was never written from one stored as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOn", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOn", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LowSettings", -1), 1);
    EXPECT_EQ(Screen::renderScale(), 0.5f) << "the world is drawn at half size at once";

    ASSERT_TRUE(app.TapButton(std::string(kSettings) + "CloseButton"));
    app.StepSeconds(0.5f);
    EXPECT_FALSE(Open(SettingPanel::Instance.get()));
    EXPECT_TRUE(Open(Home::Instance.get())) << "closing the settings leads home";
  }
  // The game is already gone here, and its values must now come back from disk.
  PlayerPrefs::UseFreshMemoryStore();  // closes the file
  {
    GameApp app;
    ASSERT_TRUE(OpenGame(app, file.string())) << app.error();
    EXPECT_EQ(Screen::renderScale(), 0.5f) << "low graphics hold from the start";
    ASSERT_TRUE(OpenSettings(app));
    for (const char* row : kRows)
      EXPECT_TRUE(Shown(SettingPanel::Instance.get(), std::string("Frame/") + row + "/Toggle/Off"))
          << row;
    EXPECT_TRUE(Shown(SettingPanel::Instance.get(), "Frame/LowGraphicsRow/Toggle/On"));
    ASSERT_TRUE(app.TapButton(std::string(kSettings) + "LowGraphicsRow/Toggle"));
    // Switching back restores the full scale at once, just as switching on halved it.
    EXPECT_EQ(Screen::renderScale(), 1.0f);
    // The back key leaves as the close button does, once its lock has run out.
    app.StepSeconds(1.1f);
    app.world().GetSystem<InputState>()->TapKey(Key::Escape);
    app.StepSeconds(0.5f);
    EXPECT_FALSE(Open(SettingPanel::Instance.get()));
    EXPECT_TRUE(Open(Home::Instance.get()));
  }
  // The store lets go of the file before the file is removed.
  PlayerPrefs::UseFreshMemoryStore();
  std::filesystem::remove(file);
}

TEST(PausePanelSession, ThePauseHoldsTheRunStillUntilItResumesRetriesAndGoesHome) {
  GameApp app;
  // SQLite keeps this store in memory, so no file is left behind.
  ASSERT_TRUE(OpenGame(app, ":memory:")) << app.error();
  app.Tap(kTrack);
  app.StepSeconds(1.0f);
  ASSERT_TRUE(Open(GameUI::Instance.get()));

  ASSERT_TRUE(app.TapButton("PauseButton"));
  ASSERT_TRUE(app.StepUntil([] { return Open(PausePanel::Instance.get()); }, 1.0f));
  // The app keeps stepping for 2 seconds while the world's time scale is 0. Each step then adds
  // nothing, which is why the times can be compared exactly.
  const double frozenAt = app.world().time();
  app.StepSeconds(2.0f);
  EXPECT_EQ(app.world().timeScale(), 0.0f);
  EXPECT_EQ(app.world().time(), frozenAt) << "no game time passes under the pause";
  EXPECT_FALSE(app.game()->canTap);

  ASSERT_TRUE(app.TapButton(std::string(kPause) + "ResumeButton"));
  app.StepSeconds(0.5f);
  EXPECT_FALSE(Open(PausePanel::Instance.get()));
  EXPECT_EQ(app.world().timeScale(), 1.0f);
  // Half a second was stepped since the tap; asking for 0.4 leaves room for the frames before the
  // clock runs again.
  EXPECT_GT(app.world().time(), frozenAt + 0.4) << "the run goes on";
  EXPECT_TRUE(app.game()->canTap);

  // Retry starts the level over, running.
  ASSERT_TRUE(app.TapButton("PauseButton"));
  ASSERT_TRUE(app.StepUntil([] { return Open(PausePanel::Instance.get()); }, 1.0f));
  ASSERT_TRUE(app.TapButton(std::string(kPause) + "RetryButton"));
  app.StepSeconds(0.5f);
  EXPECT_FALSE(Open(PausePanel::Instance.get()));
  EXPECT_EQ(app.world().timeScale(), 1.0f);
  EXPECT_TRUE(app.game()->isRetry);

  // The pause button belongs to the running level, so the restarted level's screen has to be up
  // before it is tapped.
  ASSERT_TRUE(app.StepUntil([] { return Open(GameUI::Instance.get()); }, 5.0f));
  ASSERT_TRUE(app.TapButton("PauseButton"));
  ASSERT_TRUE(app.StepUntil([] { return Open(PausePanel::Instance.get()); }, 1.0f));
  ASSERT_TRUE(app.TapButton(std::string(kPause) + "HomeButton"));
  ASSERT_TRUE(app.StepUntil([] { return Open(Home::Instance.get()); }, 2.0f));
  app.StepSeconds(0.5f);  // the pause's closing clip
  EXPECT_FALSE(Open(PausePanel::Instance.get()));
  EXPECT_FALSE(Open(GameUI::Instance.get()));
  // The pause had set the scale to 0; leaving for home must restore it just as resume and retry
  // do.
  EXPECT_EQ(app.world().timeScale(), 1.0f);
}

}  // namespace
}  // namespace tov
