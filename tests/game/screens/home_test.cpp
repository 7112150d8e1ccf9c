// The home screen over the prepared level: caption, start by tap or play
// button, countdown to midnight, wheel notice, remove-ads button, the
// buttons to screens not in the game yet, and damaged stored values.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "tests/game/screens/home_fixture.h"

namespace tov::test {
namespace {

using HomeTest = HomeFixture;
// Half of the 1080 wide screen across and at a height without buttons, so a tap here reaches the
// track.
constexpr glm::vec2 kEmptyMiddle{540.0f, 1000.0f};

// A missing text gives a readable mismatch in the failure message instead of a null access.
std::string TextAt(const Ref<Text>& t) {
  return t ? t->text : "(no text)";
}

// ---------------------------------------------------------------- caption

struct CaptionCase {
  int unlocked;
  const char* caption;
  bool random;
};
class HomeCaptionTest : public HomeFixture, public ::testing::WithParamInterface<CaptionCase> {};

// Up to level 275 the stored number is the level that gets prepared. From 276 on levels come from
// a random pool, and both SetUp and Show prepare one, so a single opening uses two draws: 273 to
// 272 to 271.
TEST_P(HomeCaptionTest, CaptionAndPreparedLevelFollowTheStoredProgress) {
  const CaptionCase& c = GetParam();
  PrefInfo::SetTotalUnlockedLevel(c.unlocked, GameMode::Mode0);
  home->SetUp();
  EXPECT_EQ(game->isRandom, c.random);
  const size_t poolAfterSetUp = game->randomListLevel.size();
  // Read before Show, which takes the front entry out of the pool. For an empty pool 0 is only a
  // filler, as the branch without random levels does not use it.
  const int nextDraw = poolAfterSetUp ? game->randomListLevel.front() : 0;
  home->Show(true);
  EXPECT_EQ(TextAt(home->levelText), c.caption);
  // Keeps the stored progress even when the level prepared is a random one.
  EXPECT_EQ(home->level, c.unlocked);
  EXPECT_TRUE(game->isPlaying) << game->levelError;
  EXPECT_EQ(game->currentMode, GameMode::Mode0);
  if (c.random) {
    EXPECT_EQ(poolAfterSetUp, 272u) << "the set-up drew once from a fresh pool of 273";
    EXPECT_EQ(game->randomListLevel.size(), 271u) << "and the showing once more";
    EXPECT_EQ(game->currentLevel, nextDraw) << "the showing prepares its own draw";
  } else {
    EXPECT_TRUE(game->randomListLevel.empty()) << "no draw in the main family";
    EXPECT_EQ(game->currentLevel, c.unlocked);
  }
}

// 275 and 276 sit on either side of the switch to the random pool.
INSTANTIATE_TEST_SUITE_P(Progress, HomeCaptionTest,
                         ::testing::Values(CaptionCase{1, "Level 1", false},
                                           CaptionCase{12, "Level 12", false},
                                           CaptionCase{275, "Level 275", false},
                                           CaptionCase{276, "Random level", true},
                                           CaptionCase{400, "Random level", true}));

TEST_F(HomeTest, BackFromTheRandomPoolToTheMainFamilyClearsTheRandomFlag) {
  PrefInfo::SetTotalUnlockedLevel(276, GameMode::Mode0);
  OpenHome();
  ASSERT_TRUE(game->isRandom);
  PrefInfo::SetTotalUnlockedLevel(30, GameMode::Mode0);
  OpenHome();
  EXPECT_FALSE(game->isRandom);
  EXPECT_EQ(TextAt(home->levelText), "Level 30");
}

// The caption is composed from the texts when it is written, so new entries show only after
// OnLanguageChanged. It has to choose again between the numbered and the random form.
TEST_F(HomeTest, ANewLanguageRewritesTheCaption) {
  PrefInfo::SetTotalUnlockedLevel(12, GameMode::Mode0);
  OpenHome();
  Localization::SetEntries({{"Common/LevelText", "Niveau"}, {"Common/RandomLevel", "Au hasard"}});
  home->OnLanguageChanged();
  EXPECT_EQ(TextAt(home->levelText), "Niveau 12");
  PrefInfo::SetTotalUnlockedLevel(276, GameMode::Mode0);
  OpenHome();
  home->OnLanguageChanged();
  EXPECT_EQ(TextAt(home->levelText), "Au hasard")
      << "past the main family it stays the random caption";
}

// ---------------------------------------------------------------- starting

TEST_F(HomeTest, ATapOnTheEmptyMiddleStartsTheRunAndATapOnAButtonDoesNot) {
  PrefInfo::SetTotalUnlockedLevel(12, GameMode::Mode0);
  OpenHome();
  ASSERT_FALSE(Active(hud)) << "the level waits behind the home screen without its HUD";

  // A tap that lands on a button belongs to that button and must not start the run beneath it as
  // well.
  for (const char* button : {"View/Top/SettingsButton", "View/Top/SpinButton",
                             "View/Bottom/AddPlayerButton", "View/Top/NoAdsButton"}) {
    SCOPED_TRACE(button);
    TapAt(CentreOf(button));
    EXPECT_TRUE(Active(home));
    EXPECT_FALSE(game->isStart);
    EXPECT_FALSE(Active(hud));
    // Some of these buttons open the message panel. It is closed so that it cannot take the tap
    // meant for the next button.
    if (Active(messagePanel)) messagePanel->Close();
    Step();
  }

  TapAt(kEmptyMiddle);
  EXPECT_FALSE(Active(home));
  EXPECT_TRUE(Active(hud)) << "the HUD is set up and shown";
  EXPECT_TRUE(game->isStart);
  EXPECT_TRUE(crowd->_isMoving);
  EXPECT_EQ(game->currentLevel, 12);
}

// The play button does not start the run itself. It prepares the level and fades the view, and the
// home object stays active to catch the tap that does start it.
TEST_F(HomeTest, ThePlayButtonPreparesTheLevelAgainHidesTheViewAndTheNextTapStarts) {
  PrefInfo::SetTotalUnlockedLevel(12, GameMode::Mode0);
  OpenHome();
  const int prepared = game->playCount;
  TapAt(CentreOf("View/Top/PlayButton"));
  EXPECT_TRUE(home->isStarted);
  // A second press within the half second before the level is built. isStarted turns it away, so
  // playCount rises by 1 and not by 2.
  home->PlayNow();
  StepSeconds(0.6f);  // the app controller builds the level half a second later
  EXPECT_EQ(game->playCount, prepared + 1) << "a second press while starting does nothing";
  EXPECT_EQ(game->currentLevel, 12);

  EXPECT_TRUE(Active(home)) << "the home object stays for the next tap";
  EXPECT_EQ(Find("View")->GetComponent<CanvasGroup>()->alpha, 0.0f)
      << "its hide animation took the view away";
  EXPECT_FALSE(game->isStart);
  // The same point as the first press. With the view at alpha 0 the button no longer takes the
  // tap, and it counts as one on the track.
  TapAt(CentreOf("View/Top/PlayButton"));  // nothing is drawn there any more
  EXPECT_TRUE(game->isStart);
  EXPECT_FALSE(Active(home));

  // The next return home, set up while the home object is away, shows the
  // whole view again with a running countdown.
  game->Close();
  // 20:00 leaves four hours to midnight, a value the countdown could not have kept from the noon
  // set by the fixture.
  clock->Set(At(2026, 3, 14, 20, 0, 0));
  OpenHome();
  EXPECT_EQ(Find("View")->GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_EQ(TextAt(home->homeCountdownText), "04:00:00");
  // The test clock moves only when told to, while StepSeconds moves the world's time. Both are
  // needed: the first changes the time left by exactly 5 s, the second lets the text refresh.
  clock->Advance(std::chrono::seconds(5));
  StepSeconds(1.1f);
  EXPECT_EQ(TextAt(home->homeCountdownText), "03:59:55");
}

// Both ways of starting check the lives before anything else: the panel opens, isStarted stays
// false so a later press still works, and no level is prepared.
TEST_F(HomeTest, WithoutLivesThePlayButtonOpensTheLivesPanelInstead) {
  PrefInfo::SetHeart(0);
  OpenHome();
  int livesPanel = 0;
  // The callback is replaced by a counter, so the test needs no real lives panel.
  home->openHeartPanel = [&] { ++livesPanel; };
  const int prepared = game->playCount;
  home->PlayNow();
  EXPECT_EQ(livesPanel, 1);
  EXPECT_FALSE(home->isStarted);
  EXPECT_EQ(game->playCount, prepared);
  home->PlayChallenge(1);
  EXPECT_EQ(livesPanel, 2);
  EXPECT_EQ(game->playCount, prepared);
}

TEST_F(HomeTest, PlayingPastTheFamilysLastLevelOpensTheEndOfContentPanel) {
  OpenHome();
  home->PlayChallenge(1);  // Mode1 stored at 1 plays its level 1
  StepSeconds(0.6f);       // built by the app controller half a second later
  EXPECT_EQ(game->currentMode, GameMode::Mode1);
  // 71 is past the last level of Mode1. Nothing is left to build, so the end panel takes the place
  // of the home screen at once, without the half-second delay.
  PrefInfo::SetTotalUnlockedLevel(71, GameMode::Mode1);
  OpenHome();
  home->PlayChallenge(1);
  EXPECT_TRUE(Active(endPanel));
  EXPECT_FALSE(Active(home));
  EXPECT_TRUE(home->isStarted);
}

// ---------------------------------------------------------------- buttons

TEST_F(HomeTest, ScreensNotInTheGameYetSaySoAndTheHomeScreenStays) {
  OpenHome();
  // The callbacks of these screens are not set here, and a button without one shows the message
  // instead. The home screen must stay, or the player would be left with nothing once the message
  // closes.
  const char* buttons[] = {"View/Top/DailyGiftButton", "View/Top/LevelSelectButton",
                           "View/Top/SettingsButton", "View/Top/SpinButton"};
  for (const char* path : buttons) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Find(path)->GetComponent<Button>()->Click());
    EXPECT_TRUE(Active(messagePanel));
    EXPECT_EQ(TextAt(messagePanel->messageText), "Coming soon!");
    EXPECT_TRUE(Active(home));
    messagePanel->Close();
    Step();
  }

  int opened = 0;
  // With a callback set, the same button calls it once and hides the home screen.
  home->openSpin = [&] { ++opened; };
  ASSERT_TRUE(Find("View/Top/SpinButton")->GetComponent<Button>()->Click());
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(Active(home)) << "a screen that exists takes the home screen's place";
}

TEST_F(HomeTest, TheRemoveAdsButtonGoesOnceAdsAreRemoved) {
  OpenHome();
  EXPECT_TRUE(Shown("View/Top/NoAdsButton"));
  // False means that ads are removed. The button is shown or hidden when the screen is opened,
  // hence the second OpenHome.
  PrefInfo::SetAd(false);
  OpenHome();
  EXPECT_FALSE(Shown("View/Top/NoAdsButton"));
}

TEST_F(HomeTest, TheNewLevelsNoteFollowsTheStoredFlag) {
  Localization::SetEntries({{"Home/NewLevelEveryWeek", "New levels every week!"}});
  OpenHome();
  EXPECT_FALSE(Shown("View/Top/UpdateNote"));
  EXPECT_FALSE(Shown("View/Top/UpdatePlate"));
  // Without a stored value the flag counts as off, as the first opening shows.
  PlayerPrefs::SetInt("level_update_coming_soon", 1);
  OpenHome();
  EXPECT_TRUE(Shown("View/Top/UpdateNote"));
  EXPECT_TRUE(Shown("View/Top/UpdatePlate")) << "its plate shows with it";
  EXPECT_EQ(TextAt(home->updateText), "New levels every week!");
}

// ---------------------------------------------------------------- countdown

struct CountdownCase {
  DateTime now;
  const char* shown;
};
class HomeCountdownTest : public HomeFixture,
                          public ::testing::WithParamInterface<CountdownCase> {};

// The countdown is checked twice, when the screen opens and after the clock has moved on by 61 s.
TEST_P(HomeCountdownTest, ReadsTheTimeLeftToLocalMidnight) {
  clock->Set(GetParam().now);
  OpenHome();
  EXPECT_TRUE(Shown("View/Top/Countdown"));
  EXPECT_EQ(TextAt(home->homeCountdownText), GetParam().shown);
  clock->Advance(std::chrono::seconds(61));
  StepSeconds(1.1f);
  // In the last minute of the day 61 s reach past midnight, where the countdown is hidden and its
  // text need not change. The check is therefore kept to the earlier times.
  if (GetParam().now.Hour() < 23) {
    EXPECT_NE(TextAt(home->homeCountdownText), GetParam().shown) << "it ticks on";
  }
}

// At midnight itself the whole new day is left, 24:00:00 and not zero. At 09:05:07 it is 86400 -
// 32707 = 53693 s, or 14:54:53. In the last case 400 ms are left, which whole seconds cut to
// 00:00:00.
INSTANTIATE_TEST_SUITE_P(ClockTimes, HomeCountdownTest,
                         ::testing::Values(CountdownCase{At(2026, 3, 14, 0, 0, 0), "24:00:00"},
                                           CountdownCase{At(2026, 3, 14, 9, 5, 7), "14:54:53"},
                                           CountdownCase{At(2026, 3, 14, 12, 34, 56), "11:25:04"},
                                           CountdownCase{At(2026, 3, 14, 23, 59, 30), "00:00:30"},
                                           CountdownCase{At(2026, 3, 14, 23, 59, 59, 600),
                                                         "00:00:00"}));

// The countdown keeps the midnight it was opened with. 30 s before it, 20 s and then 11 s pass,
// which makes it one second late, and a whole second late is what hides the text. It does not roll
// over to the next day by itself; that takes a new opening.
TEST_F(HomeTest, TheCountdownGoesAtMidnightAndTheNextDaysHomeScreenHasItAgain) {
  clock->Set(At(2026, 3, 14, 23, 59, 30));
  OpenHome();
  EXPECT_EQ(TextAt(home->homeCountdownText), "00:00:30");
  clock->Advance(std::chrono::seconds(20));
  StepSeconds(1.1f);
  EXPECT_EQ(TextAt(home->homeCountdownText), "00:00:10");
  clock->Advance(std::chrono::seconds(11));
  StepSeconds(1.1f);
  EXPECT_FALSE(Shown("View/Top/Countdown")) << "the day is over";
  EXPECT_FALSE(Shown("View/Top/CountdownPlate")) << "and its plate goes with it";

  clock->Advance(std::chrono::minutes(10));
  OpenHome();
  EXPECT_TRUE(Shown("View/Top/Countdown"));
  // The clock has moved 61 s and 10 minutes from 23:59:30 and stands at 00:10:01, so 23:49:59 is
  // left.
  EXPECT_EQ(TextAt(home->homeCountdownText), "23:49:59");
}

TEST_F(HomeTest, ACountdownSwitchedOffInTheSceneStaysOff) {
  // SetUp must respect an object that was switched off before it first ran, and the refresh a
  // second later must not bring it back.
  home->homeCountdownText->gameObject()->SetActive(false);
  OpenHome();
  StepSeconds(1.1f);
  EXPECT_FALSE(Shown("View/Top/Countdown"));
}

// The division to seconds cuts toward zero, so -400 ms is still 0 and gives a text, while -1000 ms
// is -1 and gives none. 3723 s are 1 h, 2 min and 3 s. The hours do not wrap at 24.
TEST(HomeCountdownText, WholeSecondsWithAtLeastTwoDigitsAndNothingOncePassed) {
  using std::chrono::milliseconds;
  EXPECT_EQ(Home::CountdownText(milliseconds(0)), "00:00:00");
  EXPECT_EQ(Home::CountdownText(milliseconds(999)), "00:00:00");
  EXPECT_EQ(Home::CountdownText(milliseconds(3'723'000)), "01:02:03");
  EXPECT_EQ(Home::CountdownText(milliseconds(-400)), "00:00:00") << "cut toward zero";
  EXPECT_EQ(Home::CountdownText(milliseconds(-1000)), std::nullopt);
  EXPECT_EQ(Home::CountdownText(std::chrono::hours(30)), "30:00:00");
}

// ---------------------------------------------------------------- wheel notice

struct NoticeCase {
  const char* lastSpin;  // nullptr: never stored
  bool shown;
};
class HomeNoticeTest : public HomeFixture, public ::testing::WithParamInterface<NoticeCase> {};

// The stored time is compared with the start of today, not with the present 08:00. Midnight
// yesterday is exactly one day before that and shows the notice; 23:59 yesterday is one minute
// before it and does not.
TEST_P(HomeNoticeTest, ShowsWhileTheLastTurnIsADayOrMoreBeforeToday) {
  clock->Set(At(2026, 3, 14, 8, 0, 0));
  // For nullptr the key is left unset, which is a different case from an unreadable text.
  if (GetParam().lastSpin) PlayerPrefs::SetString("LastSpin", GetParam().lastSpin);
  OpenHome();
  EXPECT_EQ(Shown("View/Top/SpinButton/Notice"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    LastSpin, HomeNoticeTest,
    ::testing::Values(NoticeCase{nullptr, true},                 // a fresh install
                      NoticeCase{"2026-03-14 00:00:00", false},  // turned today
                      NoticeCase{"2026-03-13 00:00:00", true},   // yesterday
                      NoticeCase{"2026-03-13 23:59:00", false},  // less than a day before today
                      NoticeCase{"2026-03-15 00:00:00", false},  // a clock set back
                      NoticeCase{"2025-12-31 00:00:00", true},   // long ago
                      NoticeCase{"yesterday-ish", true}));       // unreadable: as never stored

// ---------------------------------------------------------------- damaged values

TEST_F(HomeTest, ADamagedStoredValueIsNamedInTheLogAndTheScreenStillWorks) {
  // Two kinds of damage: a number outside the valid range, and a text that is no date. The level
  // falls back to 1 and the wheel counts as never turned.
  PlayerPrefs::SetInt(PrefInfo::TotalUnlockedLevelKey(GameMode::Mode0), -4);
  PlayerPrefs::SetString("LastSpin", "31/02/2026 25:61");
  OpenHome();
  EXPECT_EQ(TextAt(home->levelText), "Level 1");
  EXPECT_EQ(game->currentLevel, 1);
  EXPECT_TRUE(game->isPlaying);
  EXPECT_TRUE(Log::Contains("TotalUnlockedLevel_Mode0")) << "the log names the damaged entry";
  EXPECT_TRUE(Log::Contains("LastSpin"));
  EXPECT_TRUE(Shown("View/Top/SpinButton/Notice"));
  // The fallback applies only to what is read. Writing the 1 back would destroy the stored entry.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefInfo::TotalUnlockedLevelKey(GameMode::Mode0)), -4)
      << "the screen reads, it does not rewrite the player's progress";
  TapAt(kEmptyMiddle);
  EXPECT_TRUE(game->isStart);

  // A level count stored as text reads as a fresh start.
  PlayerPrefs::SetString(PrefInfo::TotalUnlockedLevelKey(GameMode::Mode0), "twelve");
  // Here the entry has the wrong type and not just a wrong value, and it ends in the same
  // fallback.
  OpenHome();
  EXPECT_EQ(TextAt(home->levelText), "Level 1");
}

TEST_F(HomeTest, ClearAllWipesTheStoredProgress) {
  PrefInfo::SetTotalUnlockedLevel(40, GameMode::Mode0);
  PrefInfo::SetCoin(300);
  home->ClearALl();
  // Level 1 and 0 coins are what the getters give when nothing is stored.
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 1);
  EXPECT_EQ(PrefInfo::GetCoin(), 0);
}

}  // namespace
}  // namespace tov::test
