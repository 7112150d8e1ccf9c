// The in-run HUD: the result hand-over and its delays, the buttons that
// drive the level flow, the progress bar and the caption.
#include <ostream>
#include <string>

#include "engine/physics/box_collider.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "tests/game/screens/game_ui_fixture.h"

namespace tov::test {
namespace {

using GameUITest = GameUIFixture;

// ---------------------------------------------------------------- result hand-over

struct HandOverCase {
  bool win;
  float delay;         // timeActiveResultPanel
  float frozenBefore;  // seconds of frames at time scale 0 right after the hand-over
  float frozenMidway;  // the same, halfway through the delay
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it a failing case would be listed as raw bytes.
void PrintTo(const HandOverCase& c, std::ostream* os) {
  *os << (c.win ? "win" : "loss") << " delay " << c.delay << " frozen " << c.frozenBefore << "+"
      << c.frozenMidway;
}
// WithParamInterface adds GetParam to a fixture that is already a test class, so the parameterised
// tests share the HUD set-up with the plain ones.
class ResultHandOverTest : public GameUIFixture,
                           public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(ResultHandOverTest, TheResultScreenOpensAfterTheDelayOfGameTime) {
  const HandOverCase& c = GetParam();
  game->SetUp(6, GameMode::Mode0, false, false);
  hud->timeActiveResultPanel = c.delay;
  // Given a non-zero value first, so that the zero expected after a loss must come from
  // ShowResultFail.
  game->currentEarnedCoin = 9;
  // The two screens have different pointer types, and the conditional operator needs a common one,
  // hence the cast of one side to the base.
  const Component* screen = c.win ? static_cast<const Component*>(winScreen) : failScreen;
  const Component* other = c.win ? static_cast<const Component*>(failScreen) : winScreen;
  if (c.win)
    hud->ShowResult(6, 40, 20);
  else
    hud->ShowResultFail(6, 9);
  EXPECT_FALSE(hud->canBack);
  if (!c.win) {
    EXPECT_EQ(game->currentEarnedCoin, 0) << "a loss earns nothing";
  }

  // Runs frames with the time scale at 0 and puts it back to 1, so the time spent here must add
  // nothing to the pending delay.
  const auto freeze = [&](float seconds) {
    Time::SetTimeScale(0.0f);
    StepSeconds(seconds);
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(Active(screen)) << "frozen frames do not count";
  };
  freeze(c.frozenBefore);
  // The unfrozen time on both sides of the second freeze adds up to the delay less two frames: for
  // 0.5 s that is 0.25 s less two frames, then 0.25 s. The three frames stepped after the checks
  // carry it one frame past the delay, which is where the screen has to be open.
  StepSeconds(c.delay / 2.0f - 2.0f * kFrame);
  freeze(c.frozenMidway);
  StepSeconds(c.delay / 2.0f);
  EXPECT_FALSE(Active(screen)) << "one frame short of the delay";
  EXPECT_TRUE(Active(hud)) << "the HUD's buttons stay while the result is pending";
  StepSeconds(3.0f * kFrame);
  EXPECT_TRUE(Active(screen));
  EXPECT_FALSE(Active(hud));
  EXPECT_FALSE(Active(other));
}
// The first pair is the plain hand-over. The second pair freezes for 1 s and 2 s, longer than the
// whole 0.5 s delay, so a timer on real time would open the screen too early. The last pair uses
// 1.2 s to show that timeActiveResultPanel is what counts and not a fixed half second.
INSTANTIATE_TEST_SUITE_P(
    Delays, ResultHandOverTest,
    ::testing::Values(HandOverCase{true, 0.5f, 0.0f, 0.0f}, HandOverCase{false, 0.5f, 0.0f, 0.0f},
                      HandOverCase{true, 0.5f, 1.0f, 0.0f}, HandOverCase{false, 0.5f, 0.0f, 2.0f},
                      HandOverCase{true, 1.2f, 0.5f, 0.5f}, HandOverCase{false, 1.2f, 0.3f, 0.0f}));

TEST_F(GameUITest, TheWholeLossReachesTheFailScreenAfterTheLoseSoundAndTheDelay) {
  game->SetUp(6, GameMode::Mode0, false, false);
  Map()->Lose();
  int frames = 0;
  // The frame limit ends the loop if the loss is never recorded; the expectation after it then
  // fails instead of the test hanging.
  while (game->levelResult != LevelResult::Lost && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 1.0f, 2.5f * kFrame) << "the lose clip's second";
  // The hand-over starts when the result turns to Lost, not when Lose is called. This test leaves
  // timeActiveResultPanel alone, so the 0.5 s here depends on the HUD's default and has to change
  // with it.
  StepSeconds(0.5f - 2.0f * kFrame);
  EXPECT_FALSE(Active(failScreen));
  EXPECT_TRUE(Active(hud));
  StepSeconds(3.0f * kFrame);
  EXPECT_TRUE(Active(failScreen));
  EXPECT_FALSE(Active(hud));
}

TEST_F(GameUITest, APendingResultIsDroppedWhenTheLevelIsSetUpAgainOrLeft) {
  game->SetUp(6, GameMode::Mode0, false, false);
  hud->ShowResultFail(6, 0);
  StepSeconds(0.2f);
  game->Retry();  // the pause panel's retry, say
  // With the 0.2 s before the retry this makes 1.2 s, well past the hand-over's delay, so a timer
  // that was still alive would have opened the fail screen by now.
  StepSeconds(1.0f);
  EXPECT_FALSE(Active(failScreen)) << "the set-up stops the old hand-over";
  EXPECT_TRUE(Active(hud));
  EXPECT_TRUE(hud->canBack);

  // The same check for a win that is left by the home button. Press requires the button to be on
  // screen, which holds because the HUD stays up while a result is pending.
  hud->ShowResult(6, 10, 10);
  StepSeconds(0.2f);
  Press("HomeButton");
  StepSeconds(1.0f);
  EXPECT_FALSE(Active(winScreen)) << "leaving the level takes the hand-over with it";
  EXPECT_FALSE(Active(hud));
}

// ---------------------------------------------------------------- buttons

TEST_F(GameUITest, RetryReplaysAFreshCopyAndLogsItUnlessTheRunIsOver) {
  game->SetUp(6, GameMode::Mode0, false, false);
  StepSeconds(0.2f);
  Press("RetryButton");
  EXPECT_EQ(game->currentLevel, 6);
  EXPECT_TRUE(game->isRetry);
  EXPECT_EQ(PlayCopy()->name, "map1") << "a fresh play copy";
  // One replay asks for one interstitial and logs two events, one by level and one by family and
  // level, with the level number padded to three digits.
  EXPECT_EQ(ads->interstitialRequests, 1);
  EXPECT_TRUE(Logged("LEVEL_REPLAY_INGAME_006"));
  EXPECT_TRUE(Logged("LEVEL_REPLAY_INGAME_MODE_Mode0_LV_006"));

  // No frame runs between the loss and the press, and Press itself asserts that the button is
  // enabled. The refusal therefore comes from the state of the run and not from a hidden HUD.
  Map()->Lose();
  Press("RetryButton");
  EXPECT_EQ(PlayCopy()->name, "map1") << "a retry after the run has ended is ignored";
  EXPECT_EQ(ads->interstitialRequests, 1);
}

// One way a skip request can end, with the outcome expected for it.
struct SkipCase {
  AdsState adsState;
  int answer;  // 1 reward, 0 no advertisement ready, -1 closed early (no answer)
  bool won;
  bool skipEvents;
};
void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << "adsState " << static_cast<int>(c.adsState) << " answer " << c.answer;
}
class HudSkipTest : public GameUIFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(HudSkipTest, SkipWinsTheLevelOnlyForAWatchedAdvertisement) {
  const SkipCase& c = GetParam();
  hub->adsState = c.adsState;
  game->SetUp(5, GameMode::Mode1, false, false);
  Press("SkipButton");
  // With the answer -1 neither callback runs, which leaves the request open as if the player had
  // closed the advertisement early.
  if (c.answer == 1) hub->OnRewardedAd();
  if (c.answer == 0) hub->OnFail();
  EXPECT_EQ(game->levelResult, c.won ? LevelResult::Won : LevelResult::None);
  EXPECT_EQ(game->isLevelDone, c.won) << "a refused advertisement leaves the run going";
  // The unlocked level starts at 1 and a win raises it by one, so skipping level 5 gives 2 and not
  // 6.
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode1), c.won ? 2 : 1);
  EXPECT_EQ(Logged("REWARDAD_SKIP_005"), c.skipEvents);
  EXPECT_EQ(Logged("REWARDAD_SKIP_MODE_Mode1_LV_005"), c.skipEvents);
}
// Only a reward wins in AdsProduction. UnlockAll wins on the press itself, with no answer from the
// hub, and logs no reward events because no advertisement was watched.
INSTANTIATE_TEST_SUITE_P(Answers, HudSkipTest,
                         ::testing::Values(SkipCase{AdsState::AdsProduction, 1, true, true},
                                           SkipCase{AdsState::AdsProduction, 0, false, false},
                                           SkipCase{AdsState::AdsProduction, -1, false, false},
                                           SkipCase{AdsState::UnlockAll, -1, true, false}));

TEST_F(GameUITest, ALateRewardDoesNotSkipALevelAlreadyOver) {
  game->SetUp(7, GameMode::Mode0, false, false);
  Press("SkipButton");
  // The loss falls between the request and its reward, so the state of the run has to be checked
  // when the reward arrives; checking it at the press would let this one through.
  Map()->Lose();
  hub->OnRewardedAd();
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 1);
  EXPECT_FALSE(Logged("REWARDAD_SKIP_007"));
}

TEST_F(GameUITest, HomeLeavesTheLevelForTheHomeScreen) {
  game->SetUp(6, GameMode::Mode0, false, false);
  // Time is frozen first, so the scale of 1 expected below shows that leaving the level sets time
  // running again.
  Time::SetTimeScale(0.0f);
  Press("HomeButton");
  EXPECT_EQ(world.timeScale(), 1.0f);
  EXPECT_FALSE(Active(hud));
  EXPECT_FALSE(game->isPlaying);
  EXPECT_FALSE(Map()->gameObject()->activeSelf());
}

TEST_F(GameUITest, PauseStopsTheRunUnderAMessageUntilItIsClosed) {
  Localization::SetEntries({{"Message/ComingSoonText", "Bientot"}, {"Pause/PauseTitle", "Pause"}});
  game->SetUp(6, GameMode::Mode0, false, false);
  Press("PauseButton");
  EXPECT_TRUE(Active(messagePanel));
  EXPECT_EQ(TextOf(messagePanel->messageText), "Bientot");
  EXPECT_EQ(TextOf(messagePanel->titleText), "Pause");
  EXPECT_EQ(world.timeScale(), 0.0f);
  EXPECT_EQ(ads->interstitialRequests, 1);
  // Frames go on running at time scale 0, so the two seconds stepped next would show up in
  // world.time() if the pause did not hold.
  const double gameTime = world.time();
  StepSeconds(2.0f);
  EXPECT_EQ(world.time(), gameTime) << "game time stands still while the message is open";
  EXPECT_TRUE(Active(messagePanel));
  // Press clicks the button object directly, so the open box does not shield it as it might a real
  // tap.
  Press("PauseButton");  // a second press behind the box changes nothing
  EXPECT_EQ(world.timeScale(), 0.0f);

  messagePanel->Close();
  // Closing takes effect over the next frames, and one more step is needed afterwards before game
  // time can be seen to move.
  Step(2);
  EXPECT_FALSE(Active(messagePanel));
  EXPECT_EQ(world.timeScale(), 1.0f) << "the run goes on";
  Step();
  EXPECT_GT(world.time(), gameTime);

  // Leaving the level from under the box leaves time running.
  Press("PauseButton");
  // Home sets time running while the box is still open, and the later Close must not bring the
  // freeze back.
  Press("HomeButton");
  messagePanel->Close();
  Step(2);
  EXPECT_EQ(world.timeScale(), 1.0f);
}

TEST_F(GameUITest, HintIsPaidOnceAndShownFreeOnEveryLaterAttempt) {
  // A stock of exactly one hint lets the test tell a paid hint from a free one: the first press
  // takes it to 0, and any later charge would have nothing to take.
  PrefInfo::SetHint(1);
  game->SetUp(20, GameMode::Mode0, false, false);
  ASSERT_TRUE(hud->hintButton->activeSelf()) << "level 20 has a picture hint";
  Press("HintButton");
  EXPECT_TRUE(Active(hintPanel));
  EXPECT_EQ(PrefInfo::TotalHint(), 0);
  EXPECT_EQ(wallet->currentHint, 0);
  // This stored key is what marks the level's hint as bought. It outlives the attempt, so after
  // Retry the panel opens again although the stock is 0.
  EXPECT_EQ(PlayerPrefs::GetInt("HintMode020"), 1);
  EXPECT_TRUE(Logged("REWARDAD_HINT_020"));
  EXPECT_TRUE(Logged("REWARD_HINT_MODE_Mode0_LV_020"));
  hintPanel->Close();

  game->Retry();
  Press("HintButton");
  EXPECT_TRUE(Active(hintPanel)) << "bought before: shown for free";
  EXPECT_EQ(PrefInfo::TotalHint(), 0);
  hintPanel->Close();

  // Level 21 has no such key and the stock is empty, so the press is only counted in
  // totalClickHint and leads to the offer panel, which freezes the run until it is closed.
  game->SetUp(21, GameMode::Mode0, false, false);
  Press("HintButton");
  EXPECT_EQ(PrefInfo::TotalHint(), 0) << "no hints left: nothing is taken";
  EXPECT_FALSE(PlayerPrefs::HasKey("HintMode021"));
  EXPECT_EQ(hud->totalClickHint, 1);
  EXPECT_FALSE(Active(hintPanel));
  EXPECT_TRUE(Active(overHintPanel)) << "the player is offered one for a video";
  EXPECT_EQ(world.timeScale(), 0.0f);
  overHintPanel->Close();
  Step(2);
  EXPECT_EQ(world.timeScale(), 1.0f);

  game->SetUp(5, GameMode::Mode1, false, false);
  // ButtonNamed is used instead of Press because the button is expected to be hidden, and Press
  // would fail on that.
  EXPECT_FALSE(ButtonNamed("HintButton")->gameObject()->activeSelf()) << "a level without hint";
}

TEST_F(GameUITest, TheButtonsAnimatorStops15SecondsAfterTheLastConsumedHint) {
  PrefInfo::SetHint(5);
  game->SetUp(20, GameMode::Mode0, false, false);
  Animator* attention = hud->gameUIAnim.get();
  ASSERT_NE(attention, nullptr);
  // Longer than the 15 s limit, to show that the countdown does not begin with the level but with
  // a consumed hint.
  StepSeconds(16.0f);
  EXPECT_TRUE(attention->enabled()) << "untouched hint button: the animator keeps running";
  Press("HintButton");  // freezes the run while the hint is open
  hintPanel->Close();
  // No frame runs between the press and the close, so these 14.5 s count from the consumed hint;
  // the next second brings the total to 15.5 s and crosses the limit.
  StepSeconds(14.5f);
  EXPECT_TRUE(attention->enabled());
  StepSeconds(1.0f);
  EXPECT_FALSE(attention->enabled());
  EXPECT_TRUE(hud->canShowHintAnim);
  hud->Deactive();
  EXPECT_TRUE(attention->enabled()) << "deactivating the HUD switches it on again";
}

TEST_F(GameUITest, RemoveAdsButtonShowsWhileAdvertisementsAreOn) {
  game->SetUp(6, GameMode::Mode0, false, false);
  EXPECT_TRUE(hud->adsBtnObj->activeSelf());
  PrefInfo::SetAd(false);
  // The HUD is asked to read the stored setting again. The retry below then shows that a fresh
  // set-up keeps the button hidden.
  hud->CheckAd();
  EXPECT_FALSE(hud->adsBtnObj->activeSelf());
  game->Retry();
  EXPECT_FALSE(hud->adsBtnObj->activeSelf());
}

// ---------------------------------------------------------------- progress bar

TEST_F(GameUITest, ProgressBarFollowsTheMainMemberToTheFinish) {
  PlayerController* crowd = AddCrowd(3);
  GameObject* finish = world.CreateForBuilding("Finish", nullptr);
  finish->transform()->SetPosition({0.0f, 0.0f, 51.0f});
  auto* area = finish->AddComponent<BoxCollider>();
  area->size = {10.0f, 2.0f, 2.0f};  // its near face is at z 50
  area->isTrigger = true;
  world.FinishBuilding(finish);
  // The finish has to be known before SetUp, because that is when the bar measures its distance:
  // from the main member at z 0 to the near face at z 50.
  crowd->finishCollider.Reset(area);
  game->SetUp(6, GameMode::Mode0, false, false);
  ProgressComponent* bar = hud->progressComponent.get();
  ASSERT_NE(bar, nullptr);
  Image* fill = bar->progressImg.get();
  EXPECT_FLOAT_EQ(bar->distance, 50.0f);
  EXPECT_EQ(bar->finishImg->sprite, GameUILook{}.unreachSprite);

  // A place for one member of the crowd, with the fill expected there.
  struct At {
    int member;
    float z;
    float fill;
  };
  // The fill is the share of the distance covered: at z 12.5 it is 12.5 / 50 = 0.25, and at z 49
  // it is 0.98, still with the unreached flag. Changing to member 2 shows that the bar follows
  // whoever is mainChar at the time, not the member it was measured from.
  for (const At& at : {At{0, 0.0f, 0.0f}, At{0, 12.5f, 0.25f}, At{0, 30.0f, 0.6f},
                       At{2, 40.0f, 0.8f}, At{2, 49.0f, 0.98f}}) {
    SCOPED_TRACE("member " + std::to_string(at.member) + " at z " + std::to_string(at.z));
    PlayerCharacter* member = crowd->listCharacters[at.member].get();
    crowd->mainChar.Reset(member);
    member->transform()->SetPosition({0.0f, 0.0f, at.z});
    Step();
    EXPECT_NEAR(fill->fillAmount(), at.fill, 1e-4f);
    EXPECT_EQ(bar->finishImg->sprite, GameUILook{}.unreachSprite);
  }
  // Half a unit past the near face the share would be 50.5 / 50 = 1.01; the fill stops at 1 and
  // the flag changes to the reached sprite.
  crowd->mainChar->transform()->SetPosition({0.0f, 0.0f, 50.5f});
  Step();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
  EXPECT_EQ(bar->finishImg->sprite, GameUILook{}.reachSprite);

  // Moved back before the retry, so the new distance is 50 - 10 = 40 and the fill starts from 0 at
  // z 10.
  crowd->mainChar->transform()->SetPosition({0.0f, 0.0f, 10.0f});
  game->Retry();
  EXPECT_FLOAT_EQ(bar->distance, 40.0f) << "every set-up measures from where the main member is";
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
  EXPECT_EQ(bar->finishImg->sprite, GameUILook{}.unreachSprite);
}

// ---------------------------------------------------------------- caption

struct CaptionCase {
  int unlocked;  // stored unlocked level of the main family
  int level;
  GameMode mode;
  std::string expected;
};
void PrintTo(const CaptionCase& c, std::ostream* os) {
  *os << "unlocked " << c.unlocked << ", level " << c.level << " of " << GameModeName(c.mode);
}
class HudCaptionTest : public GameUIFixture, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(HudCaptionTest, CaptionCountsTheMainFamilysProgress) {
  const CaptionCase& c = GetParam();
  PrefInfo::SetTotalUnlockedLevel(c.unlocked, GameMode::Mode0);
  // A different number for the other family, so that a caption reading the wrong family would show
  // LEVEL 3.
  PrefInfo::SetTotalUnlockedLevel(3, GameMode::Mode1);
  game->SetUp(c.level, c.mode, false, false);
  EXPECT_EQ(TextOf(hud->challengeLevelText), c.expected);
}
// The caption shows the stored progress and not the level being played: with 12 unlocked, level 6
// of the main family and level 5 of the other both give LEVEL 12. The last case shows that the
// number is not held at 275.
INSTANTIATE_TEST_SUITE_P(Levels, HudCaptionTest,
                         ::testing::Values(CaptionCase{1, 1, GameMode::Mode0, "LEVEL 1"},
                                           CaptionCase{12, 6, GameMode::Mode0, "LEVEL 12"},
                                           CaptionCase{12, 5, GameMode::Mode1, "LEVEL 12"},
                                           CaptionCase{275, 275, GameMode::Mode0, "LEVEL 275"},
                                           CaptionCase{276, 13, GameMode::Mode0, "LEVEL 276"}));

TEST_F(GameUITest, CaptionAndButtonsSpeakTheCurrentLanguage) {
  Localization::SetEntries({{"Common/LevelText", "NIVEAU"}, {"Common/SkipLevelText", "Passer"}});
  PrefInfo::SetTotalUnlockedLevel(4, GameMode::Mode0);
  game->SetUp(6, GameMode::Mode0, false, false);
  EXPECT_EQ(TextOf(hud->challengeLevelText), "NIVEAU 4");
  // The fixture built its HUD before these entries were set, so the button label is read from a
  // second HUD built now. The caption needs no rebuild because SetUp writes it.
  Transform* b = world.CreateForBuilding("Spare", nullptr)->transform();
  GameUI* spare = BuildGameUI(world, b);
  Text* skip = spare->transform()
                   ->Find("SafeArea/Buttons/SkipButton/Label")
                   ->gameObject()
                   ->GetComponent<Text>();
  EXPECT_EQ(skip->text, "Passer");
}

}  // namespace
}  // namespace tov::test
