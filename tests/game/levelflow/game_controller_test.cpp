/*
 * Plays levels through the level flow in a scene built in code and checks what a win, loss, skip,
 * retry or exit leaves behind. A typical test sets a level up, ends it through the loaded map or
 * the controller, steps simulated frames, and then reads controller state, stored preferences,
 * logged events, coins and visible panels. Results arrive in timed stages, so the number of
 * seconds stepped decides which stage a check sees. The fixture gives each test an empty store,
 * which is why the unlocked count begins at 1 and the coins at 0 unless a test writes them first.
 */
#include <algorithm>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/vibration.h"
#include "game/foundation/mix_array.h"
#include "game/levelflow/win_coins.h"
#include "tests/game/levelflow/level_flow_fixture.h"

namespace tov::test {
namespace {

using LevelPlayTest = LevelFlowFixture;

// Reads the stored count, not controller state, so it shows what was really saved. A family with
// nothing stored reads as 1.
int Unlocked(GameMode mode = GameMode::Mode0) {
  return PrefInfo::GetTotalUnlockedLevel(mode);
}

// ---------------------------------------------------------------- set-up

TEST_F(LevelPlayTest, SetUpPreparesTheLevelShowsTheHudAndCountsIt) {
  // The stored count 9 differs from the level 12 set up below, so the caption check can tell which
  // of the two the HUD shows.
  PrefInfo::SetTotalUnlockedLevel(9, GameMode::Mode0);
  game->SetUp(12, GameMode::Mode0, false, false);
  EXPECT_EQ(game->currentLevel, 12);
  EXPECT_EQ(game->currentMode, GameMode::Mode0);
  EXPECT_TRUE(game->isPlaying);
  EXPECT_FALSE(game->isLevelDone);
  EXPECT_TRUE(game->canTap);
  EXPECT_TRUE(game->levelError.empty()) << game->levelError;
  EXPECT_EQ(game->playCount, 1);
  EXPECT_EQ(ads->countGame, 1);
  EXPECT_TRUE(Logged("LEVEL_0_012"));
  EXPECT_TRUE(Active(hud));
  EXPECT_EQ(TextOf(hud->challengeLevelText), "LEVEL 9") << "the caption shows the unlocked level";
  EXPECT_EQ(Map()->gameObject()->name, "Level 12");

  // The HUD is still on from the first set-up, so this call has to switch it off, not merely leave
  // it hidden. Both counters rise per set-up; no level has been won here.
  game->SetUp(5, GameMode::Mode1, false, true);
  EXPECT_FALSE(Active(hud)) << "delay prepares the level without the HUD";
  EXPECT_TRUE(game->isPlaying);
  EXPECT_EQ(game->playCount, 2);
  EXPECT_EQ(ads->countGame, 2);
  EXPECT_TRUE(Logged("LEVEL_1_005"));
}

// Level 99 fails to load, and the controller must stay usable: the failed set-up leaves no running
// level, and a later set-up of level 6 clears the error and plays normally.
TEST_F(LevelPlayTest, MissingLevelLeadsToTheEndOfContentPanelNotACrash) {
  game->SetUp(99, GameMode::Mode0, false, false);
  EXPECT_NE(game->levelError.find("Mode0/Level 99"), std::string::npos) << game->levelError;
  EXPECT_TRUE(Log::Contains("Mode0/Level 99"));
  EXPECT_FALSE(game->isPlaying);
  EXPECT_TRUE(game->isLevelDone) << "nothing can end a level that is not there";
  EXPECT_FALSE(Active(hud));
  EXPECT_TRUE(Active(endPanel));
  // The fixture empties the localization entries, so the panel shows the lookup path in place of a
  // translated sentence.
  EXPECT_EQ(TextOf(endPanel->messageText), "/Common/AvailableNextUpdateText");
  EXPECT_FALSE(game->StartRun());
  endPanel->Close();
  game->SetUp(6, GameMode::Mode0, false, false);
  EXPECT_TRUE(game->levelError.empty());
  EXPECT_TRUE(game->isPlaying);
}

// ---------------------------------------------------------------- win

TEST_F(LevelPlayTest, WinLogsItsEventsWithThreeDigitLevelsAndModeNames) {
  // Level 7 is padded to 007 in the event names. Only the event containing MODE tells the families
  // apart, since LEVEL_WIN_005 carries no family.
  game->SetUp(7, GameMode::Mode0, false, false);
  Map()->Finish();
  EXPECT_TRUE(Logged("LEVEL_WIN_007"));
  EXPECT_TRUE(Logged("LEVEL_WIN_MODE_Mode0_LV_007"));
  EXPECT_TRUE(Logged("LEVEL_STAR_007_0"));
  // Logged events pile up within a test, so the second win uses another level number; otherwise
  // the first win's entries could satisfy its checks.
  game->SetUp(5, GameMode::Mode1, false, false);
  Map()->Finish();
  EXPECT_TRUE(Logged("LEVEL_WIN_005"));
  EXPECT_TRUE(Logged("LEVEL_WIN_MODE_Mode1_LV_005"));
}

// Stats are two characters. A win raises the first to at least 3 and sets the second to 1; on the
// following level it sets only the second, so "40" becomes "41" and an absent entry becomes "01".
struct StatsCase {
  std::string before;      // stored stats of the won level ("" = none stored)
  std::string nextBefore;  // of the level after it
  std::string after;
  std::string nextAfter;
};
void PrintTo(const StatsCase& c, std::ostream* os) {
  *os << "stats \"" << c.before << "\", next \"" << c.nextBefore << "\"";
}
class WinStatsTest : public LevelFlowFixture, public ::testing::WithParamInterface<StatsCase> {};

// Empty parameters are not written, so those cases run with the key absent instead of holding an
// empty string. The unlocked count goes from 1 to 2 although level 7 was won: a win adds one to
// the count and does not derive it from the level number.
TEST_P(WinStatsTest, StoresTheStarDigitAndUnlocksTheNextLevel) {
  const StatsCase& c = GetParam();
  if (!c.before.empty()) PlayerPrefs::SetString("Stats_7_Mode0", c.before);
  if (!c.nextBefore.empty()) PlayerPrefs::SetString("Stats_8_Mode0", c.nextBefore);
  game->SetUp(7, GameMode::Mode0, false, false);
  Map()->Finish();
  EXPECT_EQ(PlayerPrefs::GetString("Stats_7_Mode0"), c.after);
  EXPECT_EQ(PlayerPrefs::GetString("Stats_8_Mode0"), c.nextAfter);
  EXPECT_EQ(Unlocked(), 2);
}
// The third case starts at 5 and must not drop to 3. The last has a first character that is no
// digit, which must count as less than 3, so "x1" ends as "31".
INSTANTIATE_TEST_SUITE_P(Stats, WinStatsTest,
                         ::testing::Values(StatsCase{"", "", "31", "01"},
                                           StatsCase{"21", "", "31", "01"},
                                           StatsCase{"51", "40", "51", "41"},
                                           StatsCase{"x1", "", "31", "01"}));

// The count goes 8, 9, 10 for two wins of the same level 7, so it can run ahead of the levels
// actually passed.
TEST_F(LevelPlayTest, EveryWinRaisesTheUnlockedLevelReplaysIncluded) {
  PrefInfo::SetTotalUnlockedLevel(8, GameMode::Mode0);
  game->SetUp(7, GameMode::Mode0, false, false);
  Map()->Finish();
  EXPECT_EQ(Unlocked(), 9);
  // Without a crowd to wait for, two seconds cover the whole win sequence up to the result screen.
  StepSeconds(2.0f);
  winScreen->Retry();
  EXPECT_TRUE(Logged("LEVEL_REPLAY_WINGAME_007"));
  EXPECT_EQ(game->currentLevel, 7);
  EXPECT_FALSE(game->isLevelDone);
  EXPECT_EQ(PlayCopy()->name, "map1");
  Map()->Finish();
  EXPECT_EQ(Unlocked(), 10);
  EXPECT_EQ(Unlocked(GameMode::Mode1), 1) << "other families keep their count";
}

// Follows one payout from start to end: 23 members times factor 2 gives 46 coins, and the doubled
// offer shows 92. The waits come in pairs, one ending just before a stage and one just after it,
// so changing a delay in the flow means changing both.
TEST_F(LevelPlayTest, WinSequenceWaitsForTheClimbThenPaysByCrowdAndTowerRows) {
  // 23 members: rows 1, 2, 2, 3, 4, 5, 6 -> 7 rows -> factor 2.
  PlayerController* crowd = AddCrowd(23);
  game->SetUp(6, GameMode::Mode0, false, false);
  Step();
  ASSERT_TRUE(game->StartRun());
  EXPECT_TRUE(game->isStart);
  StepSeconds(0.5f);
  Map()->Finish();
  EXPECT_EQ(game->levelResult, LevelResult::Won);
  EXPECT_FALSE(game->isStart);
  EXPECT_EQ(crowd->lists, (std::vector<int>{1, 2, 2, 3, 4, 5, 6}));
  // The crowd is counted at the finish. The members are removed further down, before the coins are
  // worked out, and the payout must still use 23.
  EXPECT_EQ(game->membersAtWin, 23);
  StepSeconds(3.0f);
  EXPECT_FALSE(game->isWinShown) << "the win waits until the crowd is empty";
  EXPECT_TRUE(crowd->_isMoving);

  while (!crowd->listCharacters.empty()) crowd->RemoveCharacter(crowd->listCharacters.back().get());
  // One frame is enough for the flow to notice that the crowd is empty.
  Step();
  EXPECT_FALSE(crowd->_isMoving) << "the crowd stops once the last member left it";
  // Not shown after 0.9 s but shown 0.2 s later, which places the reward about one second after
  // the crowd emptied.
  StepSeconds(0.9f);
  EXPECT_FALSE(game->isWinShown) << "fireworks, then 2 x timeWaitShowWin";
  StepSeconds(0.2f);
  ASSERT_TRUE(game->isWinShown);
  EXPECT_EQ(game->currentEarnedCoin, 46);
  EXPECT_EQ(game->towerRows.size(), 7u);
  EXPECT_EQ(hub->adsController->interstitialRequests, 1);
  EXPECT_FALSE(Active(winScreen));
  StepSeconds(0.6f);
  ASSERT_TRUE(Active(winScreen)) << "the HUD opens the win screen after timeActiveResultPanel";
  EXPECT_FALSE(Active(hud));
  EXPECT_EQ(TextOf(winScreen->coinText), "46");
  EXPECT_EQ(TextOf(winScreen->multiCoinText), "92");
  // The store began with no coins, so a second payment would show here as 92.
  EXPECT_EQ(PrefInfo::GetCoin(), 46) << "the win screen pays the coins once";
  EXPECT_FALSE(game->canTap);
}

// Takes the place of the device haptics and counts the impacts by strength.
struct TapCounter : IHaptics {
  int light = 0, medium = 0;
  void LightImpact() override { ++light; }
  void MediumImpact() override { ++medium; }
};

TEST_F(LevelPlayTest, WinFireworksComeWithAFirmTapUnlessHapticsAreOff) {
  TapCounter taps;
  Vibration::SetHaptics(&taps);
  // The loop value is both the stored setting and the expected number of taps: 1 gives one medium
  // impact, 0 gives none.
  for (int setting : {1, 0}) {
    PlayerPrefs::SetInt("Vibration", setting);
    taps.medium = 0;
    game->SetUp(6, GameMode::Mode0, false, false);
    Map()->Finish();
    StepSeconds(0.1f);
    EXPECT_EQ(taps.medium, setting) << "stored Vibration " << setting;
  }
  // Vibration holds a pointer to a local object, so it must be cleared before taps goes out of
  // scope. The loop uses only EXPECT checks, which do not return early, so this line is reached
  // even when one fails.
  Vibration::SetHaptics(nullptr);
}

// The factor is the row count divided by five, rounded up: 5 rows give 1, 6 give 2, 36 give 8, and
// no rows give 0. The cases sit on both sides of the steps, where a rounding error would show
// first. Coins are members times factor, so 40 members on 7 rows earn 80.
TEST_F(LevelPlayTest, CoinFactorAtTheRowBoundariesInSinglePrecision) {
  struct Case {
    int rows, factor;
  };
  for (Case c :
       {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}, Case{15, 3},
        Case{16, 4}, Case{20, 4}, Case{21, 5}, Case{26, 6}, Case{31, 7}, Case{36, 8}})
    EXPECT_EQ(WinCoinFactor(c.rows), c.factor) << c.rows << " rows";
  EXPECT_EQ(WinCoins(40, 7), 80);
  EXPECT_EQ(WinCoins(40, 6), 80);
  EXPECT_EQ(WinCoins(40, 5), 40);
}

// Level 275 is the last one. Winning it still raises the count to 276, a number with no level
// behind it, so moving on must open the end panel instead of setting a level up.
TEST_F(LevelPlayTest, WinningTheLastLevelStores276AndNextLevelEndsTheContent) {
  PrefInfo::SetTotalUnlockedLevel(275, GameMode::Mode0);
  game->SetUp(275, GameMode::Mode0, false, false);
  Map()->Finish();
  EXPECT_EQ(Unlocked(), 276);
  StepSeconds(2.0f);
  // Taken after the win, so an unchanged count proves that NextLevel prepared nothing.
  const int prepared = game->playCount;
  game->NextLevel();
  EXPECT_EQ(game->playCount, prepared) << "no level past the last one is set up";
  EXPECT_TRUE(Active(endPanel));
  EXPECT_FALSE(Active(hud));
  EXPECT_FALSE(game->isPlaying);
  EXPECT_FALSE(Map()->gameObject()->activeSelf()) << "Close() leaves the map switched off";
}

// The crowd still has members when the retry comes, so the first win is waiting at that moment.
// Emptying the crowd afterwards meets the condition it waited for, and two seconds is longer than
// the reward then takes; a sequence that survived the retry would show up here.
TEST_F(LevelPlayTest, ARetryDuringTheWinSequenceLeavesTheNewRunAlone) {
  PlayerController* crowd = AddCrowd(3);
  game->SetUp(6, GameMode::Mode0, false, false);
  Step();
  game->StartRun();
  Map()->Finish();
  StepSeconds(0.5f);
  game->Retry();
  while (!crowd->listCharacters.empty()) crowd->RemoveCharacter(crowd->listCharacters.back().get());
  StepSeconds(2.0f);
  EXPECT_FALSE(game->isWinShown);
  EXPECT_EQ(game->levelResult, LevelResult::None);
  EXPECT_FALSE(Active(winScreen));
}

// ---------------------------------------------------------------- loss

TEST_F(LevelPlayTest, LossOpensTheFailScreenAndStoresNothing) {
  // The result is already Lost at 1.1 s, while the screen opens only between 1.1 s and 1.6 s.
  game->SetUp(6, GameMode::Mode0, false, false);
  Map()->Lose();
  StepSeconds(1.1f);
  EXPECT_EQ(game->levelResult, LevelResult::Lost);
  EXPECT_FALSE(Active(failScreen));
  StepSeconds(0.5f);
  EXPECT_TRUE(Active(failScreen));
  EXPECT_FALSE(Active(hud));
  EXPECT_EQ(game->currentEarnedCoin, 0);
  // Checks for the keys themselves, because an absent count also reads as 1 and comparing values
  // could not show that nothing was written.
  EXPECT_FALSE(PlayerPrefs::HasKey("TotalUnlockedLevel_Mode0"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Stats_6_Mode0"));
}

// The first result stands. The later GameOver must not turn the win into a loss, and the second
// FinishLevel must not raise the count from 2 to 3. Three seconds is well past the point where a
// loss would open its screen.
TEST_F(LevelPlayTest, GameOverAfterFinishLevelDoesNothing) {
  game->SetUp(6, GameMode::Mode0, false, false);
  game->FinishLevel();
  game->GameOver();
  game->FinishLevel();
  EXPECT_EQ(game->levelResult, LevelResult::Won);
  EXPECT_EQ(Unlocked(), 2) << "one win recorded";
  StepSeconds(3.0f);
  EXPECT_FALSE(Active(failScreen));
}

TEST_F(LevelPlayTest, LeavingDuringTheLoseRoutineCancelsTheGameOver) {
  game->SetUp(6, GameMode::Mode0, false, false);
  Map()->Lose();
  // Half a second is inside the lose routine, before the fail screen opens. The two seconds after
  // Close would let a routine that was still running finish.
  StepSeconds(0.5f);
  game->Close();
  StepSeconds(2.0f);
  EXPECT_EQ(game->levelResult, LevelResult::None);
  EXPECT_FALSE(Active(failScreen));
}

// A retry is a full set-up: the map is unfinished again, the result is cleared and the game
// counter goes from 1 to 2. It also requests one interstitial.
TEST_F(LevelPlayTest, RetryFromTheFailScreenReplaysAFreshCopy) {
  game->SetUp(6, GameMode::Mode0, false, false);
  Map()->Lose();
  StepSeconds(2.0f);
  ASSERT_TRUE(Active(failScreen));
  failScreen->Retry();
  EXPECT_FALSE(Active(failScreen));
  EXPECT_TRUE(game->isRetry);
  EXPECT_EQ(game->currentLevel, 6);
  EXPECT_EQ(game->levelResult, LevelResult::None);
  EXPECT_FALSE(Map()->isFinished);
  EXPECT_EQ(PlayCopy()->name, "map1");
  EXPECT_TRUE(Active(hud));
  EXPECT_EQ(ads->interstitialRequests, 1);
  EXPECT_EQ(ads->countGame, 2);
}

TEST_F(LevelPlayTest, CloseReturnsHomeWithTheLevelCleared) {
  game->SetUp(6, GameMode::Mode0, false, false);
  Map()->Lose();
  StepSeconds(2.0f);
  // Simulates leaving while the game is paused. Close has to restore the scale, or the home screen
  // would stay frozen.
  Time::SetTimeScale(0.0f);
  game->Close();
  EXPECT_EQ(world.timeScale(), 1.0f);
  EXPECT_FALSE(Active(hud));
  EXPECT_FALSE(game->isPlaying);
  EXPECT_FALSE(game->isLevelDone) << "the home screen set-up clears it";
  EXPECT_FALSE(Map()->gameObject()->activeSelf());
  game->SetUp(6, GameMode::Mode0, false, false);
  game->ToLevelMenu();
  EXPECT_TRUE(Active(levelSelect));
  EXPECT_EQ(levelSelect->mode, GameMode::Mode0);
}

// ---------------------------------------------------------------- free skip

struct SkipCase {
  // An entry that already has stats keeps its unlocked count after the skip, as with level 12
  // staying at 12; an entry without stats gains one, as with 5 becoming 6. A normal win differs,
  // since it raises the count on replays too.
  int level;
  std::string stats;  // stored before the skip ("" = none)
  int unlockedBefore;
  int unlockedAfter;
};
void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << "level " << c.level << " stats \"" << c.stats << "\" unlocked " << c.unlockedBefore;
}
class FreeSkipTest : public LevelFlowFixture, public ::testing::WithParamInterface<SkipCase> {};

// The skip takes two steps: FreeGift asks for it and the hub's reward callback carries it out. The
// coins are checked in both the store and the wallet, which must agree.
TEST_P(FreeSkipTest, MarksThePassPaysTwoCoinsAndMovesOn) {
  const SkipCase& c = GetParam();
  if (!c.stats.empty())
    PlayerPrefs::SetString("Stats_" + std::to_string(c.level) + "_Mode0", c.stats);
  PrefInfo::SetTotalUnlockedLevel(c.unlockedBefore, GameMode::Mode0);
  game->SetUp(c.level, GameMode::Mode0, false, false);
  Map()->Lose();
  StepSeconds(2.0f);
  failScreen->FreeGift();
  hub->OnRewardedAd();
  EXPECT_EQ(Unlocked(), c.unlockedAfter);
  EXPECT_EQ(PrefInfo::GetCoin(), 2);
  EXPECT_EQ(wallet->currentCoin, 2);
  const std::string stats = PrefInfo::GetLevelStats(c.level, GameMode::Mode0);
  // Compares characters, which works because digits are ordered: a fresh level ends at 3, while
  // one stored as "51" keeps its 5.
  EXPECT_GE(stats[0], '3');
  EXPECT_EQ(stats[1], '1');
  EXPECT_EQ(PrefInfo::GetLevelStats(c.level + 1, GameMode::Mode0), "01");
  EXPECT_EQ(game->currentLevel, c.level + 1);
  EXPECT_TRUE(game->isPlaying);
  // The events carry the level moved to, not the one skipped, so skipping level 5 is logged under
  // the label of level 6.
  const std::string next = FireBaseManager::GetLevel(c.level + 1);
  EXPECT_TRUE(Logged("LEVEL_SKIP_" + next)) << "logged after the next level was set up";
  EXPECT_TRUE(Logged("REWARDAD_SKIP_" + next));
  EXPECT_TRUE(Logged("REWARDAD_SKIP_ENDGAME_" + next));
}
INSTANTIATE_TEST_SUITE_P(Levels, FreeSkipTest,
                         ::testing::Values(SkipCase{5, "", 5, 6}, SkipCase{5, "31", 9, 9},
                                           SkipCase{1, "", 1, 2}, SkipCase{12, "51", 12, 12}));

// Takes the same path as a successful skip up to the ad, then reports failure. Count and coins
// keep their starting values, and the fail screen stays open so the player can still choose.
TEST_F(LevelPlayTest, FailedRewardedAdLeavesTheSkipUndone) {
  game->SetUp(5, GameMode::Mode0, false, false);
  Map()->Lose();
  StepSeconds(2.0f);
  failScreen->FreeGift();
  hub->OnFail();
  EXPECT_EQ(Unlocked(), 1);
  EXPECT_EQ(PrefInfo::GetCoin(), 0);
  EXPECT_TRUE(Active(failScreen));
}

// ---------------------------------------------------------------- next level and the rate prompt

TEST_F(LevelPlayTest, RatePromptReplacesLevel11UntilThePlayerHasRated) {
  // Level 10 is the rate level when the store names no other. The prompt takes the place of the
  // move to level 11, so no level is set up until the player chooses to play again.
  game->SetUp(10, GameMode::Mode0, false, false);
  const int prepared = game->playCount;
  game->NextLevel();
  EXPECT_TRUE(Active(ratePanel));
  EXPECT_EQ(game->currentLevel, 10);
  EXPECT_EQ(game->playCount, prepared);
  ratePanel->Later();
  Step(2);
  EXPECT_FALSE(Active(ratePanel));
  EXPECT_FALSE(Active(messagePanel)) << "no thanks without a rating";
  EXPECT_FALSE(game->isPlaying) << "the prompt ends at the home screen";

  // A stored rating switches the prompt off, and the same call now goes straight on to 11.
  PlayerPrefs::SetInt("Rate", 1);
  game->SetUp(10, GameMode::Mode0, false, false);
  game->NextLevel();
  EXPECT_FALSE(Active(ratePanel));
  EXPECT_EQ(game->currentLevel, 11);
}

TEST_F(LevelPlayTest, RatingThanksThePlayerThenGoesHome) {
  Localization::SetEntries(
      {{"Rate/ThankForReviewText", "Thank you!"}, {"Common/MessageText", "Message"}});
  game->SetUp(10, GameMode::Mode0, false, false);
  StepSeconds(1.0f);
  Map()->Finish();
  StepSeconds(2.0f);
  ASSERT_TRUE(Active(winScreen));
  winScreen->Next();
  EXPECT_TRUE(Active(ratePanel)) << "next on the rate level opens the prompt";
  ratePanel->SetStar(2);
  // The rating is stored at once, the thanks follow within two frames, and the return home waits
  // until the message is closed.
  ratePanel->RateNow();
  EXPECT_EQ(PlayerPrefs::GetInt("Rate"), 1);
  Step(2);
  ASSERT_TRUE(Active(messagePanel));
  EXPECT_EQ(TextOf(messagePanel->messageText), "Thank you!");
  EXPECT_EQ(TextOf(messagePanel->titleText), "Message");
  messagePanel->Close();
  Step(2);
  EXPECT_FALSE(game->isPlaying);
  EXPECT_FALSE(Active(hud));
}

// The stored value 12 replaces the default, so level 10 no longer asks. CheckNextLevelNew returns
// true when the prompt has taken over the move to the next level.
TEST_F(LevelPlayTest, RateLevelComesFromTheStoreAndOnlyTheMainFamilyAsks) {
  PlayerPrefs::SetInt("level_show_rate", 12);
  game->SetUp(10, GameMode::Mode0, false, false);
  EXPECT_FALSE(game->CheckNextLevelNew());
  game->SetUp(12, GameMode::Mode0, false, false);
  EXPECT_TRUE(game->CheckNextLevelNew());
  EXPECT_TRUE(Active(ratePanel));
  ratePanel->Later();
  Step(2);
  game->SetUp(5, GameMode::Mode1, false, false);
  // Forces the number to match the rate level, so that the family is the only thing left that can
  // make the answer false.
  game->currentLevel = 12;
  EXPECT_FALSE(game->CheckNextLevelNew());
}

// ---------------------------------------------------------------- random pool

TEST_F(LevelPlayTest, RandomPoolHandsOutLevels1To273OncePerPass) {
  // A fixed seed makes the shuffle repeatable, so the check that the order differs from 1 to 273
  // cannot fail by chance.
  MixArray::rng.Reseed(20240611);
  std::vector<int> drawn;
  for (int i = 0; i < 273; ++i) drawn.push_back(game->RandomLevelIndex());
  std::vector<int> expected(273);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_NE(drawn, expected) << "the pool is shuffled";
  EXPECT_EQ(drawn, game->randomArray) << "draws follow the shuffled array";
  // Once sorted, the draws must equal 1 to 273 exactly, which rules out both repeats and gaps.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, expected);
  EXPECT_TRUE(game->randomListLevel.empty());
  // The pool is empty here, so draw 274 has to refill it first: 273 levels minus the one handed
  // out leaves 272.
  const int first = game->RandomLevelIndex();
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 273);
  EXPECT_EQ(game->randomListLevel.size(), 272u) << "a new pass began";
}

TEST_F(LevelPlayTest, RandomPoolWithNoLevelsYieldsLevel1AndAnError) {
  // The pool ends at 273, so starting at 274 leaves nothing to draw. The call must fall back to
  // level 1 and log the error.
  game->randomIndex = 274;
  EXPECT_EQ(game->RandomLevelIndex(), 1);
  EXPECT_TRUE(Log::Contains("RandomIndex no valid!!! CHECK AGAIN"));
  EXPECT_TRUE(game->randomListLevel.empty());
}

TEST_F(LevelPlayTest, NextLevelDrawsFromThePoolOncePastTheLastLevel) {
  game->SetUp(12, GameMode::Mode0, false, false);
  game->isRandom = true;
  game->NextLevel();
  // Must stop the test on failure, since calling front() on an empty vector is undefined.
  ASSERT_EQ(game->randomArray.size(), 273u);
  EXPECT_EQ(game->currentLevel, game->randomArray.front());
  EXPECT_EQ(game->randomListLevel.size(), 272u);

  // The flag set by hand above is not reset here. With the stored value at 0, the flow must return
  // to counting upwards, from 12 to 13.
  PlayerPrefs::SetInt("RandomLevel", 0);
  game->SetUp(12, GameMode::Mode0, false, false);
  game->NextLevel();
  EXPECT_EQ(game->currentLevel, 13);
}

}  // namespace
}  // namespace tov::test
