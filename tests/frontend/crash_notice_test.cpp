// The notice of a crash in the last session: a message box over the home
// screen, once, in the player's language.
#include "frontend/crash_notice.h"

#include <gtest/gtest.h>

#include "frontend/game_app.h"
#include "game/feedback/localization.h"
#include "game/screens/message_panel.h"

namespace tov {
namespace {

using frontend::CrashNotice;
using frontend::GameApp;

bool Shown(const MessagePanel* panel) {
  return panel && panel->gameObject()->activeInHierarchy();
}

TEST(CrashNotice, ShowsOnceOverTheHomeScreen) {
  GameApp app;
  frontend::GameAppOptions options;
  options.storePath = ":memory:";
  std::string error;
  ASSERT_TRUE(app.Open(std::move(options), error)) << error;
  CrashNotice notice(true);
  EXPECT_FALSE(notice.Step(app)) << "not before the home screen shows";
  EXPECT_TRUE(notice.pending());
  ASSERT_TRUE(app.WaitUntilHome()) << app.error();
  ASSERT_TRUE(notice.Step(app));
  MessagePanel* panel = MessagePanel::Instance.get();
  ASSERT_TRUE(Shown(panel));
  EXPECT_EQ(panel->messageText->text, Localization::Get(CrashNotice::kKey, ""));
  EXPECT_NE(panel->messageText->text.find("closed unexpectedly"), std::string::npos);
  EXPECT_FALSE(notice.pending());
  EXPECT_FALSE(notice.Step(app)) << "told once";

  CrashNotice none(false);
  EXPECT_FALSE(none.Step(app));
}

}  // namespace
}  // namespace tov
