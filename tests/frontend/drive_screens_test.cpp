// Every screen of `tovarin screenshot --screen` is reached in the real game
// by its own script, and shows what its name says.
#include "frontend/drive_screens.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/world.h"
#include "frontend/drive_session.h"
#include "frontend/drive_status.h"
#include "frontend/game_app.h"

namespace tov::frontend {
namespace {

// Plays each screen's script in a newly opened game and compares the panel on top with the table.
// An ASSERT that fails ends the whole test, so the screens after it are not tried in that run.
TEST(DriveScreens, EachScreenIsReachedWithItsPanelOnTop) {
  // Maps a screen's name to the panel expected on top. Some screens share a panel, such as win and
  // rank, or home, modes and banner, so for those the check does not tell one from the other.
  const std::map<std::string, std::string> top = {{"loading", "none"},
                                                  {"home", "Home"},
                                                  {"hud", "GameUI"},
                                                  {"win", "ResultPanel"},
                                                  {"fail", "ResultPanelFail"},
                                                  {"lives", "HeartPanel"},
                                                  {"rank", "ResultPanel"},
                                                  {"message", "MessagePanel"},
                                                  {"settings", "SettingPanel"},
                                                  {"language", "LanguagePanel"},
                                                  {"pause", "PausePanel"},
                                                  {"level-select", "SelectLevelPanel"},
                                                  {"hint", "HintPanel"},
                                                  {"hint-picture", "HintPanel"},
                                                  {"out-of-hints", "OverHintPanel"},
                                                  {"end-of-content", "FinishEndlessPanel"},
                                                  {"mode-locked", "MessagePanel"},
                                                  {"modes", "Home"},
                                                  {"challenge-levels", "LevelChallengePanel"},
                                                  {"new-challenge", "NewChallengePanel"},
                                                  {"daily", "UIDailyGiftPanel"},
                                                  {"daily-claimed", "UIDailyGiftPanel"},
                                                  {"ad", "AdCardPanel"},
                                                  {"banner", "Home"},
                                                  {"purchase", "PurchasePanel"},
                                                  {"no-internet", "UINoInternetPanel"},
                                                  {"wheel", "SpinPanel"},
                                                  {"legacy-wheel", "SpinPanelOld"},
                                                  {"rate", "RatePanel"},

                                                  {"shop", "ShopPanel"},
                                                  {"coin-shop", "CoinShopPanel"}};
  // Equal sizes, together with the lookup in the loop, keep table and screen list in step: a
  // screen added to or dropped from one side alone fails here.
  ASSERT_EQ(DriveScreens().size(), top.size());
  for (const DriveScreen& screen : DriveScreens()) {
    // Adds the screen's name to a failure inside the loop, which would otherwise not say which
    // round it came from.
    SCOPED_TRACE(screen.name);
    ASSERT_EQ(top.count(screen.name), 1u) << "a screen this test does not know";
    // A new session for every screen, so nothing one script did carries over to the next.
    DriveSession session;
    DriveSessionOptions options;
    // A fixed moment, so the result does not hang on the day or hour at which the test runs.
    options.clock = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);
    // Has to be set before Open(), which takes the options over; they are not used again
    // afterwards.
    options.prepareStore = screen.prepareStore;
    std::string error;
    ASSERT_TRUE(session.Open(std::move(options), error)) << error;
    ASSERT_TRUE(ReachDriveScreen(screen, session.runner(), error)) << error;
    EXPECT_EQ(TopPanelName(session.app().world()), top.at(screen.name));
  }
  EXPECT_EQ(FindDriveScreen("Home"), nullptr) << "names are lower case";
  // Compares addresses, so the lookup must return the entry of the list itself and not a copy. It
  // also ties home to the second place in the list.
  EXPECT_EQ(FindDriveScreen("home"), &DriveScreens()[1]);
}

}  // namespace
}  // namespace tov::frontend
