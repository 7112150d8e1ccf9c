// The out-of-lives panel: its look follows the lives while it is open, the
// life for an advertisement, and its hand-back to the fail screen.
#include "game/screens/heart_panel.h"

#include <gtest/gtest.h>

#include "engine/core/app_clock.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui_fit.h"
#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/screens/heart_panel_view.h"
#include "tests/game/screens/result_screens_fixture.h"

namespace tov::test {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// A fixed start for the test clock, so the countdowns do not depend on when the tests run.
const DateTime kNow = *DateTime::FromFields(2026, 12, 24, 20, 0, 0);

// The screens with a lives manager on a clock the test sets; a refill takes
// 20 minutes.
struct LivesScreens : ResultScreens {
  // The clock, the refill time and the stored lives are all in place before the HeartManager is
  // created, so it starts from them. refillAge is how long ago the last life was lost: 20 minutes
  // less 2 seconds leaves 2 seconds to the next one.
  LivesScreens(int hearts, DateTime::Duration refillAge) {
    auto manual = std::make_unique<ManualClock>(kNow);
    // The raw pointer is taken before the move, because AppClock owns the clock from then on.
    clock = manual.get();
    AppClock::Set(std::move(manual));
    HeartManager::REFILL_TIME = 20.0f;
    PrefInfo::SetTotalUnlockedLevel(1002, GameMode::Mode0);
    PrefInfo::SetHeart(hearts);
    PrefInfo::SetLastDieTime(kNow - refillAge);
    lives = world.CreateForBuilding("HeartManager", nullptr)->AddComponent<HeartManager>();
    world.FinishBuilding(lives->gameObject());
    Step();
  }
  // The clock and the refill time are global, so they are put back here and do not reach the next
  // test.
  ~LivesScreens() {
    AppClock::Set(nullptr);
    HeartManager::REFILL_TIME = 20.0f;
  }
  // Counts a look as showing only if its parents are active too; an unset reference gives false.
  bool Showing(const Ref<GameObject>& look) const { return look && look->activeInHierarchy(); }

  // Not owned: it is valid only while AppClock keeps this clock.
  ManualClock* clock = nullptr;
  HeartManager* lives = nullptr;
};

TEST(HeartPanel, ItsLookAndBadgeFollowTheLivesWhileOpenAndItLetsGoWhenClosed) {
  LivesScreens s(4, minutes(20) - seconds(2));
  // Taken before the panel opens, so the count after closing shows what opening and closing left
  // subscribed.
  const size_t listeners = HeartManager::onUpdate.subscriberCount();
  s.hearts->SetUp();
  s.Step();
  EXPECT_TRUE(Screens::Open(s.hearts));
  EXPECT_TRUE(s.Showing(s.hearts->normalObj));
  EXPECT_FALSE(s.Showing(s.hearts->fullObj));
  EXPECT_EQ(s.TextAt(s.hearts, HeartPanelPaths::kCount), "4");
  EXPECT_EQ(s.TextAt(s.hearts, HeartPanelPaths::kCountdown), "00:02");

  // Three seconds cover the two that were left, which takes the lives from 4 to 5 and changes the
  // look without the panel being opened again.
  s.StepSeconds(3.0f);  // the last life arrives by the clock
  EXPECT_EQ(s.lives->currentHeart, 5);
  EXPECT_TRUE(s.Showing(s.hearts->fullObj));
  EXPECT_FALSE(s.Showing(s.hearts->normalObj));
  EXPECT_EQ(s.TextAt(s.hearts, HeartPanelPaths::kCount), "5");
  EXPECT_FALSE(s.hearts->transform()->Find("Frame/Badge/TimePanel")->gameObject()->activeSelf())
      << "no countdown at full lives";

  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kFullButton));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.hearts));
  EXPECT_EQ(HeartManager::onUpdate.subscriberCount(), listeners + 1)
      << "only the badge inside still listens; the panel let go";
  s.lives->AddHeart(1);  // a change while closed leaves the panel closed
  EXPECT_FALSE(Screens::Open(s.hearts));
}

TEST(HeartPanel, UnlimitedLivesShowTheUnlimitedLook) {
  // With no lives stored, the panel would otherwise have the out-of-lives look; the unlimited
  // setting has to win over the count.
  LivesScreens s(0, minutes(1));
  PrefInfo::SetUnlimited(true);
  s.hearts->SetUp();
  s.Step();
  EXPECT_TRUE(s.Showing(s.hearts->unlimitedObj));
  EXPECT_FALSE(s.Showing(s.hearts->normalObj));
  EXPECT_FALSE(s.Showing(s.hearts->fullObj));
  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kUnlimitedButton));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.hearts));
}

TEST(HeartPanel, TheLifeForAnAdvertisementComesOnlyWithTheRewardAndClosesOnRealTime) {
  LivesScreens s(0, minutes(1));
  s.hearts->SetUp();
  s.Step();
  Time::SetTimeScale(0.0f);  // a frozen run: the closing waits on real time

  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kOfferButton));
  // A refusal leaves the panel open and usable, so the same offer can be tapped again below.
  s.hub->AnswerLocalAd(false);
  s.StepSeconds(1.0f);
  EXPECT_EQ(s.lives->currentHeart, 0) << "refused: no life";
  EXPECT_TRUE(Screens::Open(s.hearts));
  EXPECT_EQ(s.Events("HEARTPANEL_REWARD_GETHEART"), 0);

  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kOfferButton));
  s.hub->AnswerLocalAd(true);
  EXPECT_EQ(s.lives->currentHeart, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 1);
  EXPECT_EQ(s.Events("HEARTPANEL_REWARD_GETHEART"), 1);
  // Seven frames of 1/16 s stay under half a second and the two after them make 0.5625 s. The
  // panel therefore begins to close between the two, although the time scale is 0.
  s.Step(7);  // 0.4375 s
  EXPECT_TRUE(Screens::Open(s.hearts));
  s.Step(2);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.hearts));
  EXPECT_FALSE(s.game->isRetry) << "opened from outside the fail screen: nothing restarts";
  Time::SetTimeScale(1.0f);

  // A reward answered after the player closed the panel still pays the life
  // but opens and closes nothing.
  s.hearts->SetUp();
  s.Step();
  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kOfferButton));
  // Closed while the request is still unanswered, so the reward arrives with no panel to close.
  // The life must not depend on the panel being open.
  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kCloseButton));
  s.FinishClosing();
  s.hub->AnswerLocalAd(true);
  s.StepSeconds(1.0f);
  EXPECT_EQ(s.lives->currentHeart, 2);
  EXPECT_FALSE(Screens::Open(s.hearts));

  // What a player sees with no network linked in: a short countdown, then the life.
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Countdown;
  // The hub answers by itself in this mode, so AnswerLocalAd is not called: nothing is paid at
  // 2.75 s, and the life is there at 3.25 s.
  s.hub->localAdSeconds = 3.0f;
  s.hearts->SetUp();
  s.Step();
  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kOfferButton));
  s.StepSeconds(2.75f);
  EXPECT_EQ(s.lives->currentHeart, 2);
  s.StepSeconds(0.5f);
  EXPECT_EQ(s.lives->currentHeart, 3);
  s.StepSeconds(1.0f);
  EXPECT_FALSE(Screens::Open(s.hearts));
}

TEST(HeartPanel, ALostLevelReachesTheFailScreenWhoseRetryWithoutLivesOpensThePanel) {
  LivesScreens s(0, minutes(1));
  s.game->currentLevel = 4;
  s.hud->Show();
  s.Step();
  s.game->GameOver();
  // Seven frames, with two more after the check: the fail screen has to open between 0.4375 s and
  // 0.5625 s.
  s.StepSeconds(0.4375f);
  EXPECT_FALSE(Screens::Open(s.fail)) << "the HUD waits half a second";
  s.StepSeconds(0.125f);
  ASSERT_TRUE(Screens::Open(s.fail));
  EXPECT_EQ(s.TextAt(s.fail, "Frame/Title"), "Level 4");
  EXPECT_EQ(s.TextAt(s.fail, "Frame/Lives/Amount"), "0");
  EXPECT_FALSE(s.fail->retryBtnObj->activeSelf());
  // The retry object is hidden when the fail screen opens, so the test lets two seconds pass
  // before it taps.
  s.StepSeconds(2.0f);
  ASSERT_TRUE(s.Tap(s.fail, "Frame/RetryButton"));
  EXPECT_TRUE(Screens::Open(s.hearts));
  EXPECT_TRUE(s.Showing(s.hearts->normalObj));
  // Without a life the retry only leads to the lives panel; the level must not restart behind it.
  EXPECT_FALSE(s.game->isRetry);
}

TEST(HeartPanel, TheFrameShrinksToFitAShortCanvasAndNeverGrows) {
  LivesScreens s(3, minutes(1));
  RectTransform* panels = s.panelsRoot->gameObject()->GetComponent<RectTransform>();
  RectTransform* frame =
      s.hearts->transform()->Find("Frame")->gameObject()->GetComponent<RectTransform>();
  auto* fit = frame->gameObject()->GetComponent<UiFitInside>();
  ASSERT_NE(fit, nullptr);
  struct Case {
    glm::vec2 canvas;
    float scale;
  };
  const glm::vec2 size = HeartPanelLayout::kFrameSize;
  // The margin applies to both sides, so twice its value is taken off the canvas before the frame
  // is fitted.
  const glm::vec2 room = 2.0f * fit->margin;  // kept free around the frame
  EXPECT_GT(fit->margin.y, 0.0f) << "room for the ribbon over the top edge";
  // The scale is the room left divided by the frame size on the tighter axis, with 1 as the upper
  // limit. The 2400 canvas has height to spare and stays at 1, the 1000 one is limited by height
  // and the 800 one by width. Both axes get the same scale, so the frame keeps its shape.
  for (Case c :
       {Case{{1080, 1920}, 1.0f}, Case{{1080, 2400}, 1.0f},
        Case{{1080, 1000}, (1000 - room.y) / size.y}, Case{{800, 1920}, (800 - room.x) / size.x}}) {
    SCOPED_TRACE(c.canvas.x);
    panels->StretchToParent();
    // With both anchors at the centre sizeDelta is the canvas size itself. This has to follow
    // StretchToParent, which sets the anchors too.
    panels->anchorMin = panels->anchorMax = {0.5f, 0.5f};
    panels->sizeDelta = c.canvas;
    fit->Fit();
    EXPECT_FLOAT_EQ(frame->transform()->localScale().x, c.scale);
    EXPECT_FLOAT_EQ(frame->transform()->localScale().y, c.scale);
  }
}

// The panel is built once, in the language of that moment: a language picked
// later shows when it opens, and a switch while it is open shows at once.
TEST(HeartPanel, ItsTextsAreInTheLanguageOfTheMomentItIsOpenIn) {
  // Reset before the screens are built, so the panel's texts start out in English.
  Localization::Reset();
  LivesScreens s(0, minutes(1));
  const char* kCaption = "Frame/Badge/TimePanel/Caption";
  const char* kTitle = "Frame/Normal/Title";
  const std::string kButton = std::string(HeartPanelPaths::kOfferButton) + "/Label";
  const std::string englishCaption = Localization::Get("/Common/NextLifeIn");
  EXPECT_EQ(s.TextAt(s.hearts, kCaption), englishCaption);

  // Switched while the panel is closed, so the new texts only have to be there once SetUp has
  // opened it.
  Localization::SwitchLanguage("ru");
  s.hearts->SetUp();
  s.Step();
  ASSERT_TRUE(s.Showing(s.hearts->normalObj));
  // Guards the checks that follow: if both languages had the same text, finding it in the panel
  // would prove nothing.
  EXPECT_NE(Localization::Get("/Common/NextLifeIn"), englishCaption);
  EXPECT_EQ(s.TextAt(s.hearts, kCaption), Localization::Get("/Common/NextLifeIn"));
  EXPECT_EQ(s.TextAt(s.hearts, kTitle), Localization::Get("/Common/OutOfLivesText"));
  EXPECT_EQ(s.TextAt(s.hearts, kButton), Localization::Get("/Common/GetLifeText"));

  const std::string russianTitle = Localization::Get("/Common/OutOfLivesText");
  // Switched while the panel is open, and read with no frame in between, so the texts must change
  // within the switch itself.
  Localization::SwitchLanguage("gm");
  EXPECT_NE(Localization::Get("/Common/OutOfLivesText"), russianTitle);
  EXPECT_EQ(s.TextAt(s.hearts, kTitle), Localization::Get("/Common/OutOfLivesText"));
  EXPECT_EQ(s.TextAt(s.hearts, kButton), Localization::Get("/Common/GetLifeText"));
  Localization::Reset();
}

}  // namespace
}  // namespace tov::test
