// The driver's forced advertisement answers reach the interstitial the
// level flow asks for after a win, when that comes before any rewarded
// request: the card plays, fails, is closed half-way or never loads.
#include <gtest/gtest.h>

#include "frontend/drive_ads.h"
#include "frontend/drive_runner.h"
#include "frontend/drive_session.h"
#include "game/economy/pref_info.h"
#include "game/screens/ad_card_panel.h"
#include "game/services/master_ads_controller.h"
#include "game/services/max_sdk_controller.h"

namespace tov::frontend {
namespace {

struct Game {
  DriveSession session;

  Game() {
    DriveSessionOptions options;
    options.clock = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);
    // Far enough into the game for the pacing to let interstitials through.
    options.prepareStore = [](const DateTime&) {
      PrefInfo::SetTotalUnlockedLevel(5, GameMode::Mode0);
    };
    std::string error;
    EXPECT_TRUE(session.Open(std::move(options), error)) << error;
  }
  std::string Play(const std::string& lines) {
    const DriveScript script = DriveScriptParser::Parse(lines);
    if (!script.ok()) return script.error;
    return session.runner().Run(script, [](const std::string&) {}) ? std::string()
                                                                   : session.runner().failure();
  }
  LocalAdNetwork& Network() { return MaxSdkController::Instance->Network(); }
  const MasterAdsController& Pacing() { return *MaxSdkController::Instance->masterAdsController; }
  const DriveAdForcing& Forcing() { return session.runner().adForcing(); }
  bool CardShown() {
    const AdCardPanel* card = AdCardPanel::Instance.get();
    return card && card->gameObject()->activeInHierarchy();
  }
};

// Forces `answer` on the home screen, then wins the level: its interstitial
// is the first advertisement asked for.
void WinWith(Game& g, const std::string& answer) {
  // Five minutes after the first interstitial's load: the time gate is open.
  ASSERT_EQ(g.Play("bot greedy\nuntil Home 20\nclock +5m\nad " + answer + "\ntap-at 540 1100\n"),
            "");
  ASSERT_TRUE(g.Forcing().pending());
  const int asked = g.Pacing().interstitialsLetThrough;
  for (int i = 0; i < 6000 && g.Pacing().interstitialsLetThrough == asked; ++i)
    ASSERT_EQ(g.Play("wait 0.02"), "");
  ASSERT_NE(g.Pacing().interstitialsLetThrough, asked) << "the win asks for an interstitial";
  EXPECT_EQ(g.Pacing().rewardedRequests, 0);
}

TEST(DriveAdsInterstitial, RewardPlaysTheCardToItsEndThenTheAnswersComeBack) {
  Game g;
  WinWith(g, "reward");
  ASSERT_EQ(g.Play("wait 0.1"), "");
  ASSERT_TRUE(g.Network().Current().active);
  EXPECT_EQ(g.Network().Current().kind, AdKind::Interstitial);
  EXPECT_TRUE(g.CardShown());
  EXPECT_EQ(g.Forcing().answeredKind(), AdKind::Interstitial);
  ASSERT_EQ(g.Play("wait 5.5"), "");
  EXPECT_TRUE(g.Network().Current().active) << "played to its end, the card waits for its close";
  EXPECT_TRUE(g.Forcing().pending());
  ASSERT_EQ(g.Play("tap Canvas/Panels/AdCardPanel/CloseButton\nwait 0.2"), "");
  EXPECT_FALSE(g.Forcing().pending()) << "the request is over";
}

TEST(DriveAdsInterstitial, FailAndCloseLeaveNoCardAndGiveTheAnswersBack) {
  struct Case {
    const char* answer;
    float cardSecondsBeforeItGoes;  // < 0: no card at all
  };
  for (const Case c : {Case{"fail", -1.0f}, Case{"close", 2.5f}}) {
    SCOPED_TRACE(c.answer);
    Game g;
    WinWith(g, c.answer);
    ASSERT_EQ(g.Play("wait 0.1"), "");
    EXPECT_EQ(g.Network().Current().active, c.cardSecondsBeforeItGoes > 0.0f);
    if (c.cardSecondsBeforeItGoes > 0.0f) {
      EXPECT_TRUE(g.Forcing().pending());
      ASSERT_EQ(g.Play("wait 3"), "");
      EXPECT_FALSE(g.Network().Current().active) << "the player closed it half-way";
    }
    EXPECT_FALSE(g.CardShown());
    EXPECT_FALSE(g.Forcing().pending());
    EXPECT_EQ(g.Forcing().answeredKind(), AdKind::Interstitial);
    EXPECT_TRUE(g.Network().answers.displays) << "answers restored";
    EXPECT_FALSE(g.Network().answers.closeEarly) << "answers restored";
  }
}

TEST(DriveAdsInterstitial, UnavailableFailsTheLoadAndTheNetworksNextLoadShowsIt) {
  Game g;
  WinWith(g, "unavailable");
  const int retries = MaxSdkController::Instance->interstitialRetryAttempt;
  ASSERT_EQ(g.Play("wait 1.2"), "");
  EXPECT_FALSE(g.Network().Current().active) << "nothing loaded";
  EXPECT_EQ(MaxSdkController::Instance->interstitialRetryAttempt, retries + 1) << "the load failed";
  EXPECT_FALSE(g.Forcing().pending());
  EXPECT_TRUE(g.Network().answers.interstitialLoads) << "answers restored";
  EXPECT_TRUE(g.Pacing().showInterstitial) << "the pacing keeps the show pending";
  // The retry 2 s after the failure loads (1 s) and shows the pending one.
  ASSERT_EQ(g.Play("wait 3.5"), "");
  EXPECT_TRUE(g.Network().Current().active);
}

}  // namespace
}  // namespace tov::frontend
