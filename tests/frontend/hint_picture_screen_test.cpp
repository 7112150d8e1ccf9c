// A level of the picture-hint catalogue, played in the real game: the HUD
// offers its hint and the hint panel shows the picture, not a text.
#include <gtest/gtest.h>

#include "frontend/drive_screens.h"
#include "frontend/drive_session.h"
#include "frontend/drive_status.h"
#include "frontend/game_app.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_map.h"
#include "game/screens/hint_panel.h"

namespace tov::frontend {
namespace {

TEST(HintPictureScreen, LevelTwentysHintIsItsPicture) {
  const DriveScreen* screen = FindDriveScreen("hint-picture");
  ASSERT_NE(screen, nullptr);
  DriveSession session;
  DriveSessionOptions options;
  options.clock = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);
  options.prepareStore = screen->prepareStore;
  std::string error;
  ASSERT_TRUE(session.Open(std::move(options), error)) << error;
  ASSERT_TRUE(ReachDriveScreen(*screen, session.runner(), error)) << error;
  ASSERT_EQ(TopPanelName(session.app().world()), "HintPanel");
  EXPECT_EQ(GameController::Instance->currentLevel, 20);
  const HintPanel* panel = HintPanel::Instance.get();
  ASSERT_TRUE(panel && panel->hintImg && panel->messageText);
  EXPECT_TRUE(panel->hintImg->gameObject()->activeSelf());
  EXPECT_FALSE(panel->messageText->gameObject()->activeSelf());
  EXPECT_EQ(panel->hintImg->sprite, "hints/boss");
}

}  // namespace
}  // namespace tov::frontend
