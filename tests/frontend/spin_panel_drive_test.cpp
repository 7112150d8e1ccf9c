// The fortune wheel in the real game, driven as a player would: from the
// home screen's wheel button to a turn and its reward in the wallet, then
// the badge and the free turn a day later.
#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "frontend/drive_script.h"
#include "frontend/drive_session.h"
#include "game/economy/pref_info.h"
#include "game/screens/home.h"
#include "game/screens/spin_panel.h"

namespace tov::frontend {
namespace {

bool Play(DriveSession& session, const std::string& text, std::string& error) {
  const DriveScript script = DriveScriptParser::Parse(text);
  if (!script.ok()) {
    error = script.error;
    return false;
  }
  if (session.runner().Run(script, [](const std::string&) {})) return true;
  error = session.runner().failure();
  return false;
}

TEST(SpinPanelDrive, HomeWheelSpinAndTheRewardLandsInTheWallet) {
  for (uint64_t seed : {1u, 2u, 7u}) {  // a hint, coins, a skin
    SCOPED_TRACE(seed);
    DriveSession session;
    DriveSessionOptions options;
    options.clock = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);
    options.seed = seed;
    std::string error;
    ASSERT_TRUE(session.Open(std::move(options), error)) << error;
    ASSERT_TRUE(Play(session,
                     "until Home 20\nwait 1\ntap SpinButton\nuntil SpinPanel 3\n"
                     "tap FreeSpinButton\nwait 15\nexpect SpinPanel\n",
                     error))
        << error;
    const SpinPanel* wheel = SpinPanel::Instance.get();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->canSpin) << "the turn is over";
    const RewardData& r = wheel->currentResult;
    EXPECT_EQ(PrefInfo::GetCoin(), r.currency == Currency::Gold ? r.amount : 0);
    EXPECT_EQ(PrefInfo::GetGem(), r.currency == Currency::Gem ? r.amount : 0);
    EXPECT_EQ(PrefInfo::TotalHint(), 1 + (r.currency == Currency::Hint ? r.amount : 0));
    EXPECT_EQ(PlayerPrefs::GetString("LastSpinTime"), "2026-12-24 18:30:00");

    // Back home the badge is gone; a day later it is back with the free turn.
    const std::string closing = r.currency == Currency::Skin ? "" : "tap NoThanksButton\n";
    ASSERT_TRUE(Play(session, closing + "tap CloseButton\nuntil Home 3\nwait 0.5\n", error))
        << error;
    ASSERT_NE(Home::Instance.get(), nullptr);
    const auto* check = Home::Instance->GetComponentInChildren<SpinNoticeCheck>(true);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->noticeObj->activeSelf()) << "no free turn due";
    ASSERT_TRUE(Play(session,
                     "clock +1d\ntap SpinButton\nuntil SpinPanel 3\ntap FreeSpinButton\n"
                     "wait 15\n",
                     error))
        << error;
    EXPECT_EQ(PlayerPrefs::GetString("LastSpinTime"), "2026-12-25 18:30:00");
  }
}

}  // namespace
}  // namespace tov::frontend
