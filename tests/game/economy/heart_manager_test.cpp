/*
 * Checks how lives are spent, refilled over time and shown, with an in-memory store and a clock
 * the tests move by hand. The lasting state is the number of lives and the anchor, the time the
 * running refill period began; the manager derives the current count and the time left from both.
 * Tests usually store that state, start the manager and then let time pass in one of two ways.
 * Moving the clock takes effect at the next pause or resume, while stepping frames runs the
 * countdown and leaves the clock where it is. Later tests follow the same state into the badge,
 * the out-of-lives panel and the rewarded life.
 */
#include "game/economy/heart_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/app_clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/heart_icon.h"
#include "game/economy/heart_panel_logic.h"
#include "game/economy/pref_info.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// A start on a whole second matters because stored dates drop fractions; anchors read back can
// then be compared exactly.
const DateTime kT0 = *DateTime::FromFields(2026, 12, 24, 20, 0, 0);

// The store, the clock and REFILL_TIME are shared by the whole process, so each test gets them
// reset here rather than inheriting what the one before left.
class HeartManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseFreshMemoryStore();
    auto manual = std::make_unique<ManualClock>(kT0);
    // The raw pointer is taken before ownership moves to AppClock. It is good for moving the time
    // until TearDown replaces the clock.
    clock = manual.get();
    AppClock::Set(std::move(manual));
    // Counted in minutes. A starting manager may replace this static value with one from the level
    // table, hence the reset both before and after a test.
    HeartManager::REFILL_TIME = 20.0f;
    PrefInfo::SetTotalUnlockedLevel(1002, GameMode::Mode0);  // beyond the table: 20 minutes
  }
  void TearDown() override {
    AppClock::Set(nullptr);
    HeartManager::REFILL_TIME = 20.0f;
  }

  // Stored lives and the anchor of the running refill, as an earlier session left them.
  static void Store(int hearts, std::optional<DateTime> anchor) {
    PrefInfo::SetHeart(hearts);
    // Without an anchor the stored one is left as it is, not deleted.
    if (anchor) PrefInfo::SetLastDieTime(*anchor);
  }
  // The object is switched off while the component is added, so that UseHeartCounter is set before
  // the manager wakes. The single step then runs the catch-up from the stored state, which is why
  // state has to be stored before this call.
  HeartManager* StartManager(StateDropdown use = StateDropdown::On) {
    GameObject* go = world->CreateGameObject("Hearts");
    go->SetActive(false);
    auto* lives = go->AddComponent<HeartManager>();
    lives->UseHeartCounter = use;
    go->SetActive(true);
    world->Step(0.02f);
    return lives;
  }
  // The clock moves only between pause and resume, as when the app is in the background and draws
  // no frames. A negative duration sets the clock back.
  void Resume(DateTime::Duration away) {
    world->SetApplicationPaused(true);
    clock->Advance(away);
    world->SetApplicationPaused(false);
  }
  // A missing date gives an empty optional, which equals no DateTime, so comparing the result with
  // an expected time also proves that an anchor exists.
  static std::optional<DateTime> Anchor() { return PrefInfo::ReadDate("LastDieTime"); }

  // Held by pointer so that a test can replace the world and play a restart of the app against the
  // same store.
  std::unique_ptr<World> world = std::make_unique<World>();
  ManualClock* clock = nullptr;
};

TEST_F(HeartManagerTest, StartCatchesUpAndStoresTheMovedAnchor) {
  // 45 minutes hold two whole periods of 20, so 2 lives become 4. The anchor moves on by those 40
  // minutes only, and the 5 left over count towards the next life, leaving 15.
  Store(2, kT0 - minutes(45));
  HeartManager* lives = StartManager();
  EXPECT_EQ(lives->currentHeart, 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 4);
  EXPECT_EQ(Anchor(), kT0 - minutes(5));
  EXPECT_EQ(lives->span, minutes(15));
  EXPECT_EQ(HeartManager::Instance.get(), lives);
}

TEST_F(HeartManagerTest, ClockJumpsForwardAndBackRefillOnceAndNeverCountBelowZero) {
  Store(2, kT0);
  clock->Set(kT0 + minutes(45));
  HeartManager* lives = StartManager();
  ASSERT_EQ(lives->currentHeart, 4);
  ASSERT_EQ(Anchor(), kT0 + minutes(40));

  // The user sets the clock back past the anchor: nothing is taken back.
  clock->Set(kT0 - hours(2));
  world->SetApplicationPaused(true);
  world->SetApplicationPaused(false);
  EXPECT_EQ(lives->currentHeart, 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 4);
  EXPECT_EQ(Anchor(), kT0 + minutes(40)) << "a clock set back moves no anchor";
  // The clock now stands 2 h 40 min before the anchor, so the time left is that plus a full
  // period, three hours in all.
  EXPECT_GT(lives->span, minutes(20));

  // ...and forward to where it was: the lives already given are not given again.
  clock->Set(kT0 + minutes(45));
  // A pause and resume with no time between them is how the tests make the manager read the clock
  // again.
  world->SetApplicationPaused(true);
  world->SetApplicationPaused(false);
  EXPECT_EQ(lives->currentHeart, 4);
  EXPECT_EQ(lives->span, minutes(15));

  // Real time goes on: one more life at the next period.
  clock->Set(kT0 + minutes(60));
  world->SetApplicationPaused(true);
  // Pausing alone is enough for the catch-up: 20 minutes after the anchor at 40, the fifth life is
  // there before the app resumes.
  EXPECT_EQ(lives->currentHeart, 5);
  EXPECT_EQ(Anchor(), kT0 + minutes(60)) << "kept (not deleted) when the catch-up fills up";
}

TEST_F(HeartManagerTest, TheTablesRefillTimeCountsAcrossAClockJumpAndAcrossAResume) {
  PrefInfo::SetTotalUnlockedLevel(60, GameMode::Mode0);  // progress 59: the table's 3 minutes
  Store(1, kT0);
  clock->Set(kT0 + minutes(7) + seconds(30));
  HeartManager* lives = StartManager();
  EXPECT_FLOAT_EQ(HeartManager::REFILL_TIME, 3.0f);
  EXPECT_EQ(lives->currentHeart, 3) << "two whole periods of 3 minutes";
  EXPECT_EQ(Anchor(), kT0 + minutes(6));
  EXPECT_EQ(lives->span, seconds(90));

  // Away for 4 minutes: the resume counts them; the count and anchor move once.
  Resume(minutes(4));
  // The clock is at 11:30 and the anchor at 6:00, so 5:30 has passed. That is one period of 3
  // minutes, which moves the anchor to 9:00 and leaves 30 seconds of the next.
  EXPECT_EQ(lives->currentHeart, 4);
  EXPECT_EQ(Anchor(), kT0 + minutes(9));
  EXPECT_EQ(lives->span, seconds(30));
  world->SetApplicationPaused(true);
  world->SetApplicationPaused(false);
  EXPECT_EQ(lives->currentHeart, 4) << "a pause with no time passing adds nothing";
  EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 4);

  // Progress past level 101 makes a refill take 5 minutes, the running one too.
  PrefInfo::SetTotalUnlockedLevel(103, GameMode::Mode0);
  Resume(seconds(20));
  EXPECT_FLOAT_EQ(HeartManager::REFILL_TIME, 5.0f);
  EXPECT_EQ(lives->currentHeart, 4);
  // At 11:50 the running refill is 2:50 old. Measured against the new 5 minutes, 2:10 remains, and
  // the anchor does not need to move.
  EXPECT_EQ(lives->span, minutes(2) + seconds(10));
}

TEST_F(HeartManagerTest, AClockSetBackAndForwardByHoursDaysOrAYearNeverRefillsTwice) {
  struct Case {
    const char* what;
    DateTime::Duration jump;
  };
  const Case cases[] = {
      {"three hours", hours(3)}, {"two days", hours(48)}, {"a year", hours(24 * 365)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::UseFreshMemoryStore();
    PrefInfo::SetTotalUnlockedLevel(1002, GameMode::Mode0);
    world = std::make_unique<World>();
    clock->Set(kT0);
    Store(2, kT0 - minutes(5));
    HeartManager* lives = StartManager();
    ASSERT_EQ(lives->currentHeart, 2);
    std::vector<DateTime::Duration> shown;
    // The notification is static and outlives each world. The handler writes to a local vector, so
    // it has to be removed before the loop body ends.
    HeartManager::onUpdateTime.Add(this, [&](DateTime::Duration left) { shown.push_back(left); });

    // Back: nothing is taken and nothing given; the countdown waits for the clock.
    Resume(-c.jump);
    EXPECT_EQ(lives->currentHeart, 2);
    EXPECT_EQ(Anchor(), kT0 - minutes(5));
    // For three hours back the clock is 175 minutes before the anchor; adding the 20 minute period
    // gives 195, which is the jump plus the 15 minutes that were left.
    EXPECT_EQ(lives->span, c.jump + minutes(15));
    world->StepFrames(30, 0.1f);
    EXPECT_EQ(lives->currentHeart, 2);
    // ...and forward again to the true time: the lives are those the true time earned.
    Resume(c.jump);
    EXPECT_EQ(lives->currentHeart, 2);
    EXPECT_LE(lives->span, minutes(15));
    EXPECT_GT(lives->span, minutes(14));
    EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 2);

    // Forward: every life the jump covers comes once, however often the app pauses.
    Resume(c.jump);
    // Even the shortest jump, three hours, puts 185 minutes between anchor and clock. That is nine
    // periods, so the count would reach 11 and is held at 5.
    EXPECT_EQ(lives->currentHeart, 5);
    for (int i = 0; i < 3; ++i) {
      world->SetApplicationPaused(true);
      world->SetApplicationPaused(false);
    }
    EXPECT_EQ(lives->currentHeart, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 5);
    // ...and back again from there: the lives stay, the count never drops.
    Resume(-c.jump);
    EXPECT_EQ(lives->currentHeart, 5);

    HeartManager::onUpdateTime.Remove(this);
    for (DateTime::Duration left : shown) EXPECT_GE(left.count(), 0);
  }
}

TEST_F(HeartManagerTest, AHandEditedOrCorruptCountOrTimeIsNamedInTheLogAndCostsNothing) {
  struct Case {
    const char* what;
    // Runs after a good count and anchor have been stored and spoils one of them, so each case
    // shows the effect of a single bad entry.
    std::function<void()> store;
    int hearts;
    const char* logged;  // a fragment of the warning; empty: none expected
  };
  // A count that can be read as a number is kept within 0 to 5: -3 gives 0, 999 gives 5, 2.7 is
  // cut to 2 and the text 3 counts as 3. Text without a number gives full lives. A bad anchor
  // leaves the stored 2 lives alone.
  const Case cases[] = {
      {"a negative count", [] { PlayerPrefs::SetInt("Heart", -3); }, 0, "held -3"},
      {"a count above the cap", [] { PlayerPrefs::SetInt("Heart", 999); }, 5, "held 999"},
      {"a float count", [] { PlayerPrefs::SetFloat("Heart", 2.7f); }, 2, "held the float"},
      {"a number as text", [] { PlayerPrefs::SetString("Heart", "3"); }, 3, "held the text '3'"},
      {"text that is no number", [] { PlayerPrefs::SetString("Heart", "lots"); }, 5,
       "held the text 'lots'"},
      {"an anchor that is a number", [] { PlayerPrefs::SetInt("LastDieTime", 12); }, 2,
       "'LastDieTime' held 12, not a date"},
      {"an anchor that is no date", [] { PlayerPrefs::SetString("LastDieTime", "soon"); }, 2,
       "does not parse"},
      {"an anchor in the year 9999",
       [] { PrefInfo::SetLastDieTime(*DateTime::FromFields(9999, 1, 1, 0, 0, 0)); }, 2,
       "more than a day ahead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::UseFreshMemoryStore();
    PrefInfo::SetTotalUnlockedLevel(1002, GameMode::Mode0);
    PrefInfo::SetCoin(321);
    Store(2, kT0 - minutes(5));
    c.store();
    // Emptied just before the start, so that a warning from an earlier case cannot satisfy the
    // check below.
    Log::ClearMemory();
    world = std::make_unique<World>();
    HeartManager* lives = StartManager();
    world->StepFrames(20, 0.1f);
    EXPECT_EQ(lives->currentHeart, c.hearts);
    EXPECT_TRUE(Log::Contains(c.logged)) << "the warning names what was wrong";
    EXPECT_GE(lives->span.count(), 0);
    EXPECT_EQ(PrefInfo::GetCoin(), 321) << "other progress is untouched";
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 1002);
    // A restart reads what the first start left: a sane entry, no second warning.
    Log::ClearMemory();
    world = std::make_unique<World>();
    lives = StartManager();
    EXPECT_EQ(lives->currentHeart, c.hearts);
    // The year 9999 anchor is a well-formed date, and this case is not held to a silent restart;
    // its count is still compared above. The conversion to std::string makes this compare the
    // text, where two plain char pointers would compare addresses.
    if (std::string(c.what) != "an anchor in the year 9999") {
      EXPECT_FALSE(Log::Contains("stored lives")) << "the count was stored corrected";
      EXPECT_FALSE(Log::Contains("LastDieTime")) << "the anchor was stored afresh";
    }
  }
}

TEST_F(HeartManagerTest, ResumeAfterHoursAwayRefills) {
  Store(1, kT0);
  HeartManager* lives = StartManager();
  auto* badge = HeartIcon::Build(world->CreateGameObject("Canvas")->transform());
  world->StepFrames(10, 0.1f);
  ASSERT_EQ(lives->currentHeart, 1);
  EXPECT_EQ(badge->amountText->text, "1");

  Resume(hours(3));  // the frames stop while the app is in the background
  // Three hours are nine periods, far more than the four lives missing. The badge is checked
  // without another step, so it has to follow the notifications raised during the resume.
  EXPECT_EQ(lives->currentHeart, 5);
  EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 5);
  EXPECT_EQ(badge->amountText->text, "5");
  EXPECT_EQ(badge->timeText->text, HeartIcon::kLivesText);
  EXPECT_FALSE(badge->timePanel->activeSelf());

  // A short stay away leaves the count and picks the countdown up from the clock.
  Store(3, clock->Now() - minutes(2));
  Resume(minutes(10));
  EXPECT_EQ(lives->currentHeart, 3);
  EXPECT_EQ(lives->span, minutes(8));
  EXPECT_EQ(badge->timeText->text, "08:00");
}

TEST_F(HeartManagerTest, UnparsableStoredDateReadsAsMissingAndTheRefillSurvivesARestart) {
  PrefInfo::SetHeart(3);
  PlayerPrefs::SetString("LastDieTime", "12/24/2026 7:59:00 PM");  // another culture's text
  HeartManager* lives = StartManager();
  EXPECT_EQ(lives->currentHeart, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 3) << "the stored lives are kept";
  // With no usable anchor, a full period starts at the current time.
  EXPECT_EQ(lives->span, minutes(20));
  EXPECT_EQ(Anchor(), kT0) << "a readable anchor replaces the unreadable text";

  // The old world is destroyed before the new one is built, so the second manager can learn of the
  // first only through the store.
  world.reset();  // the app is closed and started again later
  world = std::make_unique<World>();
  clock->Advance(minutes(21));
  lives = StartManager();
  // 21 minutes after the replaced anchor, one period is complete and one minute of the next has
  // gone, which leaves 19.
  EXPECT_EQ(lives->currentHeart, 4);
  EXPECT_EQ(lives->span, minutes(19));
}

TEST_F(HeartManagerTest, CountdownRefillsWithoutEverShowingANegativeTime) {
  // The period began 19 min 57 s ago, so the life is due after three seconds of frames, halfway
  // through the six seconds stepped below.
  Store(3, kT0 - minutes(20) + seconds(3));
  HeartManager* lives = StartManager();
  ASSERT_EQ(lives->span, seconds(3));
  // Keeps the number of lives next to each time, because zero is a valid time only when lives are
  // full.
  std::vector<std::pair<int, DateTime::Duration>> seen;
  HeartManager::onUpdateTime.Add(
      this, [&](DateTime::Duration left) { seen.emplace_back(lives->currentHeart, left); });
  world->StepFrames(60, 0.1f);  // six seconds of frames
  HeartManager::onUpdateTime.Remove(this);
  EXPECT_EQ(lives->currentHeart, 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 4);
  ASSERT_FALSE(seen.empty());
  for (auto [hearts, left] : seen) {
    // Below the maximum a refill is running, so even zero would be wrong: the next period has to
    // be set up before the time is announced.
    if (hearts < HeartManager::MAX_HEART) {
      EXPECT_GT(left.count(), 0) << "at " << hearts;
    }
  }
  EXPECT_EQ(Anchor(), kT0) << "the next period starts when the life arrives";

  // The last life by the countdown: the time left stops at zero, never below.
  seen.clear();
  Store(4, kT0 - minutes(20) + seconds(3));  // stored dates keep whole seconds
  // The extra half second leaves 2.5 s, which the 4 seconds of frames below overshoot. The pause
  // makes the manager take over both the stored values and the moved clock.
  clock->Advance(std::chrono::milliseconds(500));
  world->SetApplicationPaused(true);
  ASSERT_EQ(lives->span, std::chrono::milliseconds(2500));
  HeartManager::onUpdateTime.Add(
      this, [&](DateTime::Duration left) { seen.emplace_back(lives->currentHeart, left); });
  world->StepFrames(40, 0.1f);
  HeartManager::onUpdateTime.Remove(this);
  EXPECT_EQ(lives->currentHeart, 5);
  EXPECT_EQ(lives->GetTimeLeft(), DateTime::Duration::zero());
  for (auto [hearts, left] : seen) EXPECT_GE(left.count(), 0) << "at " << hearts;
}

TEST_F(HeartManagerTest, AddingLives) {
  Store(4, kT0 - minutes(5));
  HeartManager* lives = StartManager();
  // The added life fills the count up, which ends the refill and removes its anchor from the
  // store. Adding three more is held at the maximum.
  lives->AddHeart(1);
  EXPECT_EQ(lives->currentHeart, 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("LastDieTime")) << "full: no refill runs";
  lives->AddHeart(3);
  EXPECT_EQ(lives->currentHeart, 5);

  Store(2, kT0 - minutes(5));
  // Loads the 2 lives and the anchor just stored in place of the full count, so that the next
  // AddHeart acts while a countdown runs.
  world->SetApplicationPaused(true);
  ASSERT_EQ(lives->span, minutes(15));
  lives->AddHeart(1);
  EXPECT_EQ(lives->currentHeart, 3);
  EXPECT_EQ(Anchor(), kT0 - minutes(5)) << "a running countdown keeps its anchor";
  EXPECT_EQ(lives->span, minutes(15));
}

TEST_F(HeartManagerTest, SwitchedOffTheLivesStayAtZeroAndTheStoreIsUntouched) {
  Store(3, kT0 - minutes(45));
  // The 45 stored minutes would earn two lives if the counter were on; here neither the count nor
  // the anchor may move.
  HeartManager* lives = StartManager(StateDropdown::Off);
  world->StepFrames(50, 0.1f);
  EXPECT_EQ(lives->currentHeart, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Heart"), 3);
  EXPECT_EQ(Anchor(), kT0 - minutes(45));
  lives->UseHeart();
  EXPECT_EQ(lives->currentHeart, 0);
  EXPECT_TRUE(IsOutOfLives());
  int started = 0, panels = 0;
  // At zero lives StartWithLives returns false and calls the second callback, the one for the
  // panel, instead of the first.
  EXPECT_FALSE(StartWithLives([&] { ++started; }, [&] { ++panels; }));
  EXPECT_EQ(started, 0);
  EXPECT_EQ(panels, 1);
}

TEST_F(HeartManagerTest, SpendingALifeAtFullStartsTheRefill) {
  HeartManager* lives = StartManager();
  // With nothing stored, the manager starts at the maximum of 5.
  ASSERT_EQ(lives->currentHeart, 5);
  lives->UseHeart();
  EXPECT_EQ(lives->currentHeart, 4);
  // No refill was running at full, so spending a life sets the anchor to the current time and a
  // whole period lies ahead.
  EXPECT_EQ(Anchor(), kT0);
  EXPECT_EQ(lives->span, minutes(20));
  PrefInfo::SetUnlimited(true);
  lives->UseHeart();
  EXPECT_EQ(lives->currentHeart, 4) << "unlimited lives are not spent";
}

TEST_F(HeartManagerTest, BadgeShowsCountAndCountdownAndLeavesNoHandlerBehind) {
  // 19 of the 20 minutes have gone, so the badge should begin at one minute.
  Store(4, kT0 - minutes(19));
  // The badge is enabled in the same frame as the manager, before its catch-up.
  auto* badge = HeartIcon::Build(world->CreateGameObject("Canvas")->transform());
  HeartManager* lives = StartManager();
  world->Step(0.02f);
  EXPECT_EQ(badge->amountText->text, "4");
  EXPECT_TRUE(badge->moreIcon->activeSelf());
  EXPECT_EQ(badge->timeText->text, "01:00");
  world->StepFrames(11, 0.1f);
  // After 1.1 s of frames about 58.9 s remain, shown as 59 and not cut to 58.
  EXPECT_EQ(badge->timeText->text, "00:59");
  EXPECT_TRUE(badge->timePanel->activeSelf());

  lives->AddHeart(1);
  EXPECT_EQ(badge->amountText->text, "5");
  EXPECT_FALSE(badge->moreIcon->activeSelf());
  EXPECT_EQ(badge->timeText->text, HeartIcon::kLivesText);

  // One count serves both checks below, which holds only while the two notifications have equally
  // many subscribers. Destroying the badge must take one from each.
  const size_t before = HeartManager::onUpdate.subscriberCount();
  Destroy(badge->gameObject());
  world->Step(0.02f);
  EXPECT_EQ(HeartManager::onUpdate.subscriberCount(), before - 1);
  EXPECT_EQ(HeartManager::onUpdateTime.subscriberCount(), before - 1);
  lives->UseHeart();  // raises both notifications with the badge gone
  EXPECT_EQ(lives->currentHeart, 4);
}

TEST_F(HeartManagerTest, UnlimitedBadge) {
  PrefInfo::SetUnlimited(true);
  HeartManager* lives = StartManager();
  EXPECT_EQ(lives->currentHeart, 5);
  auto* badge = HeartIcon::Build(world->CreateGameObject("Canvas")->transform());
  world->Step(0.02f);
  EXPECT_EQ(badge->amountText->text, "");
  EXPECT_TRUE(badge->unlimitedIcon->activeSelf());
  EXPECT_FALSE(badge->timePanel->activeSelf());
  auto* hidden = HeartIcon::Build(world->CreateGameObject("Canvas2")->transform());
  // Set after Build but before the next step, which is when the badge hides itself.
  hidden->willHideWhenUnlimited = true;
  world->Step(0.02f);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

TEST_F(HeartManagerTest, OutOfLivesPanelLooksAndTheRewardedLife) {
  GameObject* full = world->CreateGameObject("full");
  GameObject* normal = world->CreateGameObject("normal");
  GameObject* unlimited = world->CreateGameObject("unlimited");
  Store(0, kT0);
  HeartManager* lives = StartManager();
  auto* hub = world->CreateGameObject("Hub")->AddComponent<MasterControl>();
  auto* analytics = world->CreateGameObject("FireBase")->AddComponent<FireBaseManager>();
  // One step lets the new components start; the analytics instance is needed further down, when
  // the rewarded life logs its event.
  world->Step(0.02f);
  ASSERT_EQ(FireBaseManager::Instance.get(), analytics);

  struct Case {
    int hearts;
    bool unlimitedFlag;
    HeartPanelLook look;
  };
  // The unlimited flag outranks the count, as the last case has 0 lives and still gets the
  // Unlimited look. Without the flag the Full look needs 5, and 4 still counts as Normal.
  for (Case c : {Case{0, false, HeartPanelLook::Normal}, Case{4, false, HeartPanelLook::Normal},
                 Case{5, false, HeartPanelLook::Full}, Case{0, true, HeartPanelLook::Unlimited}}) {
    // Written straight to the manager, bypassing the store, since the choice of look depends on
    // the count in memory and the flag.
    lives->currentHeart = c.hearts;
    PrefInfo::SetUnlimited(c.unlimitedFlag);
    EXPECT_EQ(ChooseHeartPanelLook(), c.look) << c.hearts << " / " << c.unlimitedFlag;
    ApplyHeartPanelLook(ChooseHeartPanelLook(), full, normal, unlimited);
    EXPECT_EQ(full->activeSelf(), c.look == HeartPanelLook::Full);
    EXPECT_EQ(normal->activeSelf(), c.look == HeartPanelLook::Normal);
    EXPECT_EQ(unlimited->activeSelf(), c.look == HeartPanelLook::Unlimited);
  }
  PrefInfo::SetUnlimited(false);
  lives->currentHeart = 0;

  int granted = 0;
  // The test plays the advertisement's outcome itself by calling the hub. A failed request must
  // give nothing and leave no callback that the second request would run as well, so the total
  // ends at 1.
  RequestHeartForAd([&] { ++granted; });
  hub->OnFail();
  EXPECT_EQ(lives->currentHeart, 0) << "no reward, no life";
  RequestHeartForAd([&] { ++granted; });
  hub->OnRewardedAd();
  EXPECT_EQ(lives->currentHeart, 1);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(analytics->loggedEvents.back(), "HEARTPANEL_REWARD_GETHEART");
  int started = 0;
  // The callback for the empty case can be null here, because with a life left it is not needed.
  EXPECT_TRUE(StartWithLives([&] { ++started; }, nullptr)) << "the retry goes ahead with a life";
  EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace tov
