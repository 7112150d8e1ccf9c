// The reminders scheduled when the game goes to the background: their
// numbers and fire times around the quiet hours, their texts, and when
// nothing is scheduled at all.
#include "game/services/local_notification_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/app_clock.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/services/local_notification_schedule.h"
#include "game/services/master_control.h"
#include "game/services/notification_texts.h"

namespace tov {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// The result of FromFields is dereferenced without a check, so the fields passed in must name a
// real date and time.
DateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  return *DateTime::FromFields(y, mo, d, h, mi, s);
}

LocalNotificationSchedule& Schedule() {
  return LocalNotificationSchedule::Get();
}

// The schedule, the clock, the player store and REFILL_TIME are global to the process, so SetUp
// and TearDown both put back the ones that would leak into the next test. Each test builds its
// manager through Start and then drives it with Pause and Resume.
class LocalNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseFreshMemoryStore();
    Schedule().Reset();
    HeartManager::REFILL_TIME = 20.0f;
    PrefInfo::SetTotalUnlockedLevel(1002, GameMode::Mode0);  // beyond the table: 20 minutes
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the world is torn down after the manual
    // clock has been taken out. The clock pointer must not be used past this point.
    AppClock::Set(nullptr);
    Schedule().Reset();
    HeartManager::REFILL_TIME = 20.0f;
  }

  // The manager on a new system at `now`, with lives when `hearts` is given.
  LocalNotificationManager* Start(DateTime now, std::optional<int> hearts = std::nullopt,
                                  const std::string& system = "Linux 6.1.0-18-amd64 x86_64") {
    // The raw pointer is taken before the move, because ownership goes to AppClock and the tests
    // still need the clock to advance it.
    auto manual = std::make_unique<ManualClock>(now);
    clock = manual.get();
    AppClock::Set(std::move(manual));
    // Without a hearts value no HeartManager is created at all, which is the case where a pause
    // plans no lives reminder and leaves nine entries instead of ten.
    if (hearts) {
      PrefInfo::SetHeart(*hearts);
      // The refill counts from the start time. With 3 lives and 20 minutes per life, the two
      // missing ones are back 40 minutes after now.
      PrefInfo::SetLastDieTime(now);
      GameObject* lives = world.CreateGameObject("Hearts");
      lives->AddComponent<HeartManager>();
    }
    GameObject* go = world.CreateGameObject("Notifications");
    // The object stays inactive while the system string and the texts are filled in, so whatever
    // activation runs already finds them set. Activating first would let the manager start with
    // the real system's name.
    go->SetActive(false);
    auto* m = go->AddComponent<LocalNotificationManager>();
    m->operatingSystem = system;
    m->LoadTexts("en");
    go->SetActive(true);
    // One frame lets the manager start; the tests read its Instance and the registered channel
    // right after this.
    world.Step(0.02f);
    return m;
  }
  void Pause() { world.SetApplicationPaused(true); }
  void Resume() { world.SetApplicationPaused(false); }
  static std::vector<int> Ids() {
    std::vector<int> ids;
    for (const ScheduledNotification& n : Schedule().pending()) ids.push_back(n.id);
    // Sorted by number, so comparisons don't depend on the order in which the schedule keeps its
    // entries.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // A missing number gives DateTime::Min, so a test that expects a real time fails with a readable
  // message instead of following a null pointer.
  static DateTime FireOf(int id) {
    const ScheduledNotification* n = Schedule().Find(id);
    return n ? n->fireTime : DateTime::Min();
  }

  World world;
  ManualClock* clock = nullptr;
};

// A reminder due between 00:00 and 09:59 moves to the 10 o'clock hour of the day it is due and
// keeps its minutes: 22:05 plus 120 minutes is 00:05, which becomes 10:05. From 10:00 up to 23:59
// the time stays as it is.
TEST(LocalNotificationRules, QuietHoursMoveAReminderIntoThe10OClockHour) {
  struct Case {
    DateTime now;
    int delayMinutes;
    DateTime fires;
  };
  const Case cases[] = {
      {At(2026, 12, 24, 23, 0), 120, At(2026, 12, 25, 10, 0)},   // due at 01:00
      {At(2026, 12, 24, 7, 59), 120, At(2026, 12, 24, 10, 59)},  // due at 09:59
      {At(2026, 12, 24, 22, 5), 120, At(2026, 12, 25, 10, 5)},   // due at 00:05
      {At(2026, 12, 24, 8, 0), 120, At(2026, 12, 24, 10, 0)},    // due at 10:00: kept
      {At(2026, 12, 24, 21, 59), 120, At(2026, 12, 24, 23, 59)},
      {At(2026, 12, 24, 8, 30), 0, At(2026, 12, 24, 10, 30)},  // now, at 08:30
      {At(2026, 12, 31, 23, 30), 60, At(2027, 1, 1, 10, 30)},  // into a new year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatGeneral(c.now) + " + " + std::to_string(c.delayMinutes) + " min");
    // The returned value is the whole delay from now, not the extra on top of the one asked for.
    // For 23:00 with 120 minutes it is 11 hours, which leads to 10:00 the next day.
    const auto delay = LocalNotificationManager::QuietHoursShift(c.now, minutes(c.delayMinutes));
    EXPECT_EQ(c.now + delay, c.fires);
  }
}

TEST(LocalNotificationRules, OldSystemsAndDecoration) {
  // In these cases 4.x and 5.x count as old and 6.x and above as recent, for Android and Linux
  // strings alike. An empty system string counts as recent.
  for (const char* old : {"Android 5.0.2", "Android OS 4.4.4 / API-19", "Linux 5.10.0-26-amd64"})
    EXPECT_TRUE(LocalNotificationManager::IsOldSystem(old)) << old;
  for (const char* recent : {"Android OS 13 / API-33", "Linux 6.1.0-18-amd64 x86_64", ""})
    EXPECT_FALSE(LocalNotificationManager::IsOldSystem(recent)) << recent;
  const auto& set = LocalNotificationManager::EnergyEmoji();
  // Each call may put different emoji around the text, so the loop checks the shape of twenty
  // results instead of one fixed string: one of the set, the text, one of the set, with nothing in
  // between.
  for (int i = 0; i < 20; ++i) {
    const std::string d = LocalNotificationManager::Decorate("Full!", set);
    // rfind with position 0 can match only at the start of the string, so this looks for the emoji
    // the text begins with.
    const auto starts = std::find_if(set.begin(), set.end(),
                                     [&](const std::string& e) { return d.rfind(e, 0) == 0; });
    ASSERT_NE(starts, set.end()) << d;
    const std::string rest = d.substr(starts->size());
    ASSERT_EQ(rest.rfind("Full!", 0), 0u) << d;
    // "Full!" is five bytes long, so what is left after it must be exactly one whole entry of the
    // set. A trailing space or a second emoji would fail here.
    EXPECT_NE(std::find(set.begin(), set.end(), rest.substr(5)), set.end()) << d;
  }
}

TEST_F(LocalNotificationTest, APauseSchedulesTheRemindersTheDailyGiftAndTheLives) {
  LocalNotificationManager* m = Start(At(2026, 12, 24, 23, 0), 3);
  ASSERT_EQ(LocalNotificationManager::Instance.get(), m);
  ASSERT_TRUE(Schedule().channel());
  EXPECT_EQ(Schedule().channel()->description, "Generic notifications");
  EXPECT_EQ(Schedule().channel()->importance, 3);
  EXPECT_TRUE(Ids().empty()) << "nothing before the game goes to the background";
  Pause();
  // The eight come-back reminders use their index as number, the daily gift has 10000 and the
  // lives reminder 11000. The gaps keep the three kinds from overwriting each other.
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10000, 11000}));
  const DateTime pausedAt = At(2026, 12, 24, 23, 0);
  EXPECT_EQ(FireOf(0), At(2026, 12, 25, 10, 0)) << "two hours after 23:00 is 01:00: moved to 10:00";
  for (int i = 1; i < 8; ++i)  // the other reminders fall at 23:00
    EXPECT_EQ(FireOf(i), pausedAt + minutes(LocalNotificationManager::kReminderMinutes[i])) << i;
  EXPECT_EQ(FireOf(10000), At(2026, 12, 25, 9, 0)) << "the daily gift at 09:00, not moved";
  EXPECT_EQ(FireOf(11000), pausedAt + minutes(40)) << "two lives missing, 20 minutes each";

  const NotificationTexts en = NotificationTexts::Load("en");
  for (const ScheduledNotification& n : Schedule().pending()) {
    SCOPED_TRACE(n.id);
    // Numbers below 8 are the come-back reminders, whose title is one of two and whose text may be
    // any entry of the list.
    if (n.id < 8) {
      EXPECT_TRUE(n.title == "Let's play!" || n.title == "Let's go!!") << n.title;
      // The default system string counts as recent, so the text must contain a list entry without
      // being equal to it: the decoration has to be there.
      EXPECT_TRUE(std::any_of(en.reminders.begin(), en.reminders.end(), [&](const std::string& t) {
        return n.text.find(t) != std::string::npos && n.text != t;
      })) << n.text;
    }
  }
  EXPECT_EQ(Schedule().Find(10000)->title, "Boom!");
  EXPECT_EQ(Schedule().Find(11000)->title, "Energy 100% Recharge!");
}

TEST_F(LocalNotificationTest, AnOldSystemGetsPlainTexts) {
  LocalNotificationManager* m = Start(At(2026, 12, 24, 12, 0), 4, "Android OS 5.1.1 / API-22");
  // Copied before the pause, so that a pause which changed the members themselves would also show
  // up in the comparison below.
  const std::string dailyBefore = m->notiRewardText, energyBefore = m->notiEnergyText;
  Pause();
  const NotificationTexts en = NotificationTexts::Load("en");
  for (int i = 0; i < 8; ++i) {
    const std::string& text = Schedule().Find(i)->text;
    // An exact match with a list entry, where a recent system would have a decorated one.
    EXPECT_NE(std::find(en.reminders.begin(), en.reminders.end(), text), en.reminders.end())
        << text;
  }
  EXPECT_EQ(Schedule().Find(10000)->text, dailyBefore);
  EXPECT_EQ(Schedule().Find(11000)->text, energyBefore);
}

TEST_F(LocalNotificationTest, FullLivesOrNoCounterScheduleNoLivesReminder) {
  Start(At(2026, 12, 24, 12, 0), 2);
  Pause();
  ASSERT_TRUE(Schedule().Find(11000));
  Resume();
  // Two lives plus three make the full five, so the next pause has to cancel the lives reminder
  // left by the first one as well as plan no new one.
  HeartManager::Instance->AddHeart(3);
  Pause();
  EXPECT_EQ(Schedule().Find(11000), nullptr) << "full lives: the earlier lives reminder is gone";
  EXPECT_TRUE(Schedule().Find(10000));
  Resume();
  // One life is missing again, so the switched-off counter is the sole reason left for having no
  // lives reminder.
  HeartManager::Instance->AddHeart(-1);
  HeartManager::Instance->UseHeartCounter = StateDropdown::Off;
  Pause();
  EXPECT_EQ(Schedule().Find(11000), nullptr) << "lives not counted";
  EXPECT_EQ(Ids().size(), 9u);
}

TEST_F(LocalNotificationTest, NothingHappensWhileAnAdvertisementHoldsTheGame) {
  LocalNotificationManager* m = Start(At(2026, 12, 24, 12, 0), 3);
  Pause();
  Resume();
  // A copy, since the schedule's own list may change during the second pause.
  const std::vector<ScheduledNotification> before = Schedule().pending();
  // Five hours pass so that any rescheduling would give different fire times. Without this step, a
  // pause that wrongly replaced the entries would go unnoticed.
  clock->Advance(hours(5));
  LocalNotificationManager::SetAdShowing(true);
  EXPECT_TRUE(m->isAd);
  Pause();
  Resume();
  const std::vector<ScheduledNotification> after = Schedule().pending();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].fireTime, before[i].fireTime);
  LocalNotificationManager::SetAdShowing(false);
  Pause();
  // The clock stands at 17:00 now, and two hours later is 19:00, outside the quiet hours.
  EXPECT_EQ(FireOf(0), At(2026, 12, 24, 19, 0)) << "after the advertisement the next pause counts";
}

TEST_F(LocalNotificationTest, ARewardedAdvertisementHoldsTheRemindersUntilItsAnswer) {
  LocalNotificationManager* m = Start(At(2026, 12, 24, 12, 0));
  GameObject* hubObject = world.CreateGameObject("MasterControl");
  auto* hub = hubObject->AddComponent<MasterControl>();
  // Hold keeps the advertisement open until AnswerLocalAd is called, which gives the test time to
  // pause and resume while it is showing.
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Hold;
  world.Step(0.02f);
  hub->ShowRewardedAd([](bool) {});
  EXPECT_TRUE(m->isAd);
  Pause();
  EXPECT_TRUE(Ids().empty()) << "the advertisement took the focus";
  Resume();
  hub->AnswerLocalAd(true);
  EXPECT_FALSE(m->isAd);
  hub->ShowRewardedAd([](bool) {});
  hub->AnswerLocalAd(false);
  EXPECT_FALSE(m->isAd) << "a refused one lets go too";
  Pause();
  // Eight reminders and the daily gift; this test starts without lives, so there is no tenth
  // entry.
  EXPECT_EQ(Ids().size(), 9u);
}

TEST_F(LocalNotificationTest, EachPauseReplacesThePendingOnesNumberByNumber) {
  Start(At(2026, 12, 24, 12, 0), 1);
  Pause();
  const DateTime firstDaily = FireOf(10000);
  Resume();
  EXPECT_EQ(Ids().size(), 10u) << "the return leaves them";
  // From 12:00 on the 24th to 00:00 on the 26th. One life needs four refills, or 80 minutes, so
  // all of them are back long before this pause.
  clock->Advance(hours(36));
  Pause();
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10000}))
      << "one set; the time away refilled the lives, so their reminder is gone";
  EXPECT_EQ(FireOf(0), At(2026, 12, 26, 10, 0)) << "00:00 + 2 h, moved out of the night";
  // The pause comes 36 hours after the first, yet the gift moves by two whole days: it follows the
  // calendar date and keeps its time of day.
  EXPECT_EQ(FireOf(10000), firstDaily.AddDays(2));
}

TEST_F(LocalNotificationTest, AScheduleThatCannotBeWrittenStopsAfterOneRetry) {
  Start(At(2026, 12, 24, 12, 0), 3);
  // While writes fail, no entry may stay pending in memory either. The failure must not stick:
  // once writing works again, the next pause plans the full set of ten.
  Schedule().SetWriteFailure(true);
  Pause();
  EXPECT_TRUE(Ids().empty());
  Resume();
  Schedule().SetWriteFailure(false);
  Pause();
  EXPECT_EQ(Ids().size(), 10u) << "the next pause schedules them all";
}

TEST_F(LocalNotificationTest, NoComeBackTextsStillLeaveTheDailyGiftAndLives) {
  LocalNotificationManager* m = Start(At(2026, 12, 24, 12, 0), 3);
  m->notiTexts.clear();
  // The cleared list has to stay empty through the pause. Marking the texts as being in the
  // current language leaves no language change for which they would be loaded again.
  m->textsLanguage = Localization::CurrentLanguage();
  Pause();
  EXPECT_EQ(Ids(), (std::vector<int>{10000, 11000}));
}

}  // namespace
}  // namespace tov
