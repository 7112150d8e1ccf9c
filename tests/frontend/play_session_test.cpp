/*
 * Drives a whole play session without a window. The fixture opens it on a fresh in-memory
 * preference store, puts touches and keys straight into the world's input state, and advances time
 * in fixed steps of 0.02 s. In each frame the session looks first and the world steps after it.
 * The tests then read the stage's outcome, the level number, the stored progress or the crowd's
 * position.
 */
#include "frontend/play_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/level_map.h"
#include "game/run/player_character.h"
#include "game/run/player_controller.h"
#include "game/services/analytics_service.h"
#include "game/services/fire_base_manager.h"

namespace tov {
namespace {

using Outcome = frontend::LevelStage::Outcome;

struct Session {
  frontend::PlaySession play;
  std::string error;
  Session() {
    // The store is replaced before Open, so progress saved by an earlier test cannot change the
    // level or its unlocks.
    PlayerPrefs::UseFreshMemoryStore();
    EXPECT_TRUE(play.Open(1, error)) << error;
  }
  InputState& in() { return *play.world().GetSystem<InputState>(); }
  // One frame as the window loop runs it: the session looks, the world steps.
  bool Frame(bool bot = false) {
    // The answer is kept and returned only after the step, so the world also steps in the frame in
    // which the session asks to stop.
    const bool go = play.Frame(error);
    if (bot) play.stage().DriveBot();
    play.world().Step(0.02f);
    return go;
  }
  // Looks before each frame, so an outcome already reached costs no frame. A session that ends
  // breaks off the wait with false, and the last line catches an outcome reached in the final
  // frame.
  bool FramesUntil(Outcome wanted, double seconds, bool bot) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
      if (play.stage().outcome() == wanted) return true;
      if (!Frame(bot)) return false;
    }
    return play.stage().outcome() == wanted;
  }
  // Press and release each get a frame of their own, so the session sees the finger down before it
  // is lifted.
  void Tap() {
    in().BeginTouch(0, {540, 600});
    Frame();
    in().EndTouch(0);
    Frame();
  }
};

TEST(PlaySession, TheCrowdWaitsForTheFirstTap) {
  Session s;
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(s.Frame());
  EXPECT_EQ(s.play.stage().outcome(), Outcome::Waiting);
  s.Tap();
  EXPECT_EQ(s.play.stage().outcome(), Outcome::Playing);
}

TEST(PlaySession, TheFirstLevelsStartReachesTheAnalytics) {
  // The service is one instance shared by the tests, so it is emptied before the session opens and
  // logs its start.
  AnalyticsService::Get().Clear();
  Session s;
  ASSERT_TRUE(FireBaseManager::Instance);
  EXPECT_THAT(FireBaseManager::Instance->loggedEvents, ::testing::Contains("LEVEL_0_001"));
  // An event leaves after a second, or up to four more while the service is not ready.
  for (int i = 0; i < 300 && !AnalyticsService::Get().WasSent("LEVEL_0_001"); ++i) s.Frame();
  EXPECT_TRUE(AnalyticsService::Get().WasSent("LEVEL_0_001"));
}

TEST(PlaySession, ADragSteersTheCrowd) {
  Session s;
  s.Tap();
  for (int i = 0; i < 10; ++i) s.Frame();
  PlayerController* crowd = s.play.stage().crowd();
  ASSERT_NE(crowd, nullptr);
  ASSERT_FALSE(crowd->listCharacters.empty());
  const float before = crowd->listCharacters.front()->transform()->position().x;
  // A drag of a fifth of the screen to the right, over a few frames.
  s.in().BeginTouch(0, {540, 600});
  s.Frame();
  for (int i = 1; i <= 6; ++i) {
    s.in().MoveTouch(0, {540.0f + 36.0f * i, 600});
    s.Frame();
  }
  s.in().EndTouch(0);
  for (int i = 0; i < 10; ++i) s.Frame();
  EXPECT_GT(crowd->listCharacters.front()->transform()->position().x, before + 0.5f);
}

TEST(PlaySession, AWinGoesOnToTheNextLevel) {
  Session s;
  s.Tap();
  ASSERT_TRUE(s.FramesUntil(Outcome::WinShown, 120.0, true)) << s.error;
  // The result is still showing: the session stays on level 1 although level 2 is already stored
  // as unlocked.
  EXPECT_EQ(s.play.level(), 1);
  EXPECT_GE(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 2);
  // The result stays a moment, then level 2 waits for its tap.
  ASSERT_TRUE(s.FramesUntil(Outcome::Waiting, frontend::PlaySession::kResultPause + 1.0, false))
      << s.error;
  EXPECT_EQ(s.play.level(), 2);
}

TEST(PlaySession, ALossReplaysTheLevel) {
  Session s;
  s.Tap();
  for (int i = 0; i < 25; ++i) s.Frame();
  LevelMap* map = LevelManager::Instance->selectedLevelMap.get();
  ASSERT_NE(map, nullptr);
  // Half a second into the run (25 frames) the loss is called on the map directly, so no hazard
  // has to be hit.
  map->Lose();
  ASSERT_TRUE(s.FramesUntil(Outcome::Lost, 5.0, false)) << s.error;
  ASSERT_TRUE(s.FramesUntil(Outcome::Waiting, frontend::PlaySession::kResultPause + 1.0, false))
      << s.error;
  EXPECT_EQ(s.play.level(), 1);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 1);
  s.Tap();
  EXPECT_EQ(s.play.stage().outcome(), Outcome::Playing);
}

TEST(PlaySession, TheBackKeyEndsTheGame) {
  Session s;
  s.in().PressKey(Key::Escape);
  s.play.world().Step(0.02f);
  EXPECT_FALSE(s.play.Frame(s.error));
  // An empty error tells a player's leaving from a failure, as both make Frame return false.
  EXPECT_EQ(s.error, "");
}

}  // namespace
}  // namespace tov
