#include "game/sim/level_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "game/services/fire_base_manager.h"
#include "tests/game/sim/mini_level.h"

namespace tov::sim {
namespace {

// The analytics manager takes its place on the scene's first frame; a level
// set up before it would play without its start event.
TEST(LevelSession, TheFirstLevelsStartIsLogged) {
  PlayerPrefs::SetStore(OpenStore(":memory:"));
  test::ScratchDir dir;
  test::MiniLevel level;
  World world;
  LevelSession session;
  std::string error;
  ASSERT_TRUE(session.Open(world, GameMode::Mode0, 1, dir.Write(level.ToJson()).string(), error))
      << error;
  ASSERT_TRUE(FireBaseManager::Instance);
  EXPECT_THAT(FireBaseManager::Instance->loggedEvents, ::testing::Contains("LEVEL_0_001"));
}

}  // namespace
}  // namespace tov::sim
