#include "frontend/game_app.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/game_loader.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

frontend::GameAppOptions MemoryStore() {
  frontend::GameAppOptions options;
  options.storePath = ":memory:";
  return options;
}

TEST(GameApp, TheLoaderHandsOverToTheGameSceneWithALevelWaiting) {
  frontend::GameApp app;
  std::string error;
  ASSERT_TRUE(app.Open(MemoryStore(), error)) << error;
  app.StepFrames(2);  // the loader scene is built at the end of a frame and wakes in the next
  EXPECT_NE(app.loader(), nullptr);
  EXPECT_FALSE(app.gameSceneLoaded());
  ASSERT_TRUE(app.WaitUntilHome()) << app.error();
  EXPECT_EQ(app.loader(), nullptr);
  ASSERT_NE(app.game(), nullptr);
  EXPECT_EQ(app.game()->currentLevel, 1);
  EXPECT_TRUE(app.game()->isPlaying);
  // The service hub came with the loader and stayed.
  EXPECT_TRUE(MasterControl::Instance);
}

}  // namespace
}  // namespace tov
