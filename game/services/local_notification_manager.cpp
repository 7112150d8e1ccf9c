/*
 * Turns a pause of the game into entries in LocalNotificationSchedule. OnApplicationPause handles
 * the come-back reminders, the daily gift and the lives in that order, and a failed write in one
 * of the first two skips what follows. Each step cancels its own numbers before sending, so a new
 * pause replaces old entries. LoadTexts fills the text members that the steps draw from at random,
 * and must run again when the language changes. Come-back and lives times pass through
 * QuietHoursShift; the daily one does not.
 */
#include "game/services/local_notification_manager.h"

#include <chrono>

#include "engine/core/app_clock.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/economy/heart_manager.h"
#include "game/feedback/localization.h"
#include "game/foundation/my_debug.h"
#include "game/services/local_notification_schedule.h"
#include "game/services/notification_texts.h"

namespace tov {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

constexpr std::string_view kOldSystemMarkers[] = {"4.0", "4.1", "4.2", "4.3",
                                                  "4.4", "5.0", "5.1", "5.2"};

// Needs a list with at least one entry, since there is no valid index into an empty one; the
// callers rule that out first.
const std::string& Pick(const std::vector<std::string>& list) {
  return list[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(list.size())))];
}

}  // namespace

const std::vector<std::string>& LocalNotificationManager::ReminderEmoji() {
  static const std::vector<std::string> set = {"🎁", "🤩", "⏰", "🎉", "🥳", "💪"};
  return set;
}
const std::vector<std::string>& LocalNotificationManager::DailyEmoji() {
  static const std::vector<std::string> set = {"🎁", "🤩", "⏰", "🎉"};
  return set;
}
const std::vector<std::string>& LocalNotificationManager::EnergyEmoji() {
  static const std::vector<std::string> set = {"🤩", "⚡", "💪", "❤️"};
  return set;
}

void LocalNotificationManager::Start() {
  // Read only when empty, so a description set beforehand decides whether emoji are used.
  if (operatingSystem.empty()) operatingSystem = SystemDeviceInfo().OperatingSystem();
  if (textsLanguage.empty()) LoadTexts(Localization::CurrentLanguage());
  // A duplicate still gets its texts but does not take over Instance or register the channel.
  if (Instance) return;
  Instance.Reset(this);
  CreateChannel();
}

void LocalNotificationManager::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void LocalNotificationManager::LoadTexts(std::string_view languageCode) {
  const NotificationTexts texts = NotificationTexts::Load(languageCode);
  notiTexts = texts.reminders;
  if (notiTexts.size() > NotificationTexts::kMaxReminders)
    notiTexts.resize(NotificationTexts::kMaxReminders);
  notiDailyTexts = texts.daily;
  notiEnergyTexts = texts.lives;
  // The first text serves as a plain fallback: it is what an old system shows, since only newer
  // ones replace it with a decorated pick.
  notiRewardText = texts.daily.empty() ? std::string() : texts.daily.front();
  notiEnergyText = texts.lives.empty() ? std::string() : texts.lives.front();
  reminderTitles = texts.reminderTitles;
  dailyTitle = texts.dailyTitle;
  energyTitle = texts.livesTitle;
  textsLanguage = std::string(languageCode);
}

void LocalNotificationManager::CreateChannel() {
  // The flag belongs to this component and limits it to one registration, however often the method
  // is called.
  if (isInitChannel) return;
  isInitChannel = true;
  LocalNotificationSchedule::Get().RegisterChannel(
      {std::string(kDefaultPackageIdentifier), kAppName, kChannelDescription, 3});
}

void LocalNotificationManager::OnApplicationPause(bool pause) {
  if (!pause || isAd) return;
  if (textsLanguage != Localization::CurrentLanguage()) LoadTexts(Localization::CurrentLanguage());
  if (!SetNotification())
    return;  // the schedule cannot be written: the rest waits for the next pause
  if (!SetNotiDailyReward()) return;
  HeartManager* lives = HeartManager::Instance.get();
  if (!lives || lives->UseHeartCounter != StateDropdown::On) return;
  const int missing = HeartManager::MAX_HEART - lives->currentHeart;
  // Full lives need no reminder; an earlier one is taken back.
  if (missing <= 0) {
    Cancel(kEnergyId);
    return;
  }
  // REFILL_TIME counts minutes, as the ratio of 60 below shows. If it were 30, three missing lives
  // would give a delay of 90 minutes.
  const float delayMinutes = HeartManager::REFILL_TIME * static_cast<float>(missing);
  SetNotiEnergy(std::chrono::duration_cast<DateTime::Duration>(
      std::chrono::duration<float, std::ratio<60>>(delayMinutes)));
}

DateTime::Duration LocalNotificationManager::QuietHoursShift(const DateTime& now,
                                                             DateTime::Duration delay) {
  const int hour = (now + delay).Hour();
  // At 22:30 a delay of two hours would end at 00:30; the hour is 0, so ten hours are added and it
  // fires at 10:30. An end at 09:59 gains one hour and becomes 10:59.
  if (hour <= 9) delay += hours(10 - hour);
  return delay;
}

bool LocalNotificationManager::IsOldSystem(std::string_view operatingSystem) {
  for (std::string_view marker : kOldSystemMarkers)
    if (operatingSystem.find(marker) != std::string_view::npos) return true;
  return false;
}

std::string LocalNotificationManager::Decorate(const std::string& text,
                                               const std::vector<std::string>& emoji) {
  if (emoji.empty()) return text;
  // Drawn in its own statement, so the order of the two random draws is fixed and not left to
  // operand evaluation. Both may give the same emoji.
  std::string first = Pick(emoji);
  return first + text + Pick(emoji);
}

bool LocalNotificationManager::Cancel(int id) {
  // A failed cancel is only logged; the scheduling steps ignore the result and go on to send.
  if (LocalNotificationSchedule::Get().Cancel(id)) return true;
  MyDebug::Log("CANCEL ERROR 4104124");
  return false;
}

bool LocalNotificationManager::SetReminder(int id, const std::vector<std::string>& texts) {
  // The id is both the notification number and the index into kReminderMinutes, so it must stay
  // within 0 to 7. For example, id 2 means 4320 minutes, or three days.
  const auto delay = minutes(kReminderMinutes[id]);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Each reminder draws from the whole list on its own, so the same text can turn up more than
    // once in a series.
    const std::string& text = Pick(texts);
    const std::string& title = reminderTitles.empty() ? dailyTitle : Pick(reminderTitles);
    if (Set(id, delay, title, text)) return true;
  }
  return false;
}

bool LocalNotificationManager::SetNotification() {
  MyDebug::Log("SET NOTIFICATION ");
  // Every come-back number the game uses goes, so a language with fewer
  // texts leaves none of an earlier pause behind.
  for (size_t i = 0; i < std::size(kReminderMinutes); ++i) Cancel(static_cast<int>(i));
  // The number of texts limits the number of reminders: five texts schedule ids 0 to 4, the last
  // one after 10080 minutes, or seven days.
  const size_t n = std::min(notiTexts.size(), std::size(kReminderMinutes));
  // A copy is decorated, not notiTexts itself; otherwise each pause would wrap another pair of
  // emoji around the same texts.
  std::vector<std::string> texts(notiTexts.begin(), notiTexts.begin() + static_cast<long>(n));
  if (!IsOld())
    for (std::string& t : texts) t = Decorate(t, ReminderEmoji());
  // Stops at the first reminder that fails twice; those sent before it stay scheduled.
  for (size_t i = 0; i < n; ++i)
    if (!SetReminder(static_cast<int>(i), texts)) return false;
  return true;
}

bool LocalNotificationManager::SetNotiDailyReward() {
  Cancel(kDailyId);
  // Picks from the undecorated notiDailyTexts and overwrites notiRewardText, so emoji do not pile
  // up from pause to pause.
  if (!IsOld() && !notiDailyTexts.empty())
    notiRewardText = Decorate(Pick(notiDailyTexts), DailyEmoji());
  // Sent directly instead of through Set, because QuietHoursShift would move 09:00 to 10:00. The
  // date decides, not the time passed: a pause at 00:30 leads to 09:00 on the following date, 32
  // and a half hours later.
  const DateTime fire = AppClock::Now().Date().AddDays(1) + hours(kDailyHour);
  return LocalNotificationSchedule::Get().Send({kDailyId, dailyTitle, notiRewardText, fire});
}

bool LocalNotificationManager::SetNotiEnergy(DateTime::Duration delay) {
  // One reading of the clock serves both the shift and the fire time, so the hour that was tested
  // is the hour that results.
  const DateTime now = AppClock::Now();
  delay = QuietHoursShift(now, delay);
  Cancel(kEnergyId);
  if (!IsOld() && !notiEnergyTexts.empty())
    notiEnergyText = Decorate(Pick(notiEnergyTexts), EnergyEmoji());
  const DateTime fire = now + delay;
  MyDebug::Log("SET ENERGY NOTI :" +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(delay).count()) +
               "s " + energyTitle + "\n" + FormatGeneral(fire));
  return LocalNotificationSchedule::Get().Send({kEnergyId, energyTitle, notiEnergyText, fire});
}

bool LocalNotificationManager::Set(int id, DateTime::Duration delay, const std::string& title,
                                   const std::string& message) {
  const DateTime now = AppClock::Now();
  // Reminder 1 set at 08:15 would fire 1440 minutes later, again at 08:15; the shift adds two
  // hours, making it 10:15.
  delay = QuietHoursShift(now, delay);
  const DateTime fire = now + delay;
  MyDebug::Log("SET NOTIFIACTION :" + std::to_string(id) + " " + title + " \n" + message + "\n" +
               FormatGeneral(fire));
  return LocalNotificationSchedule::Get().Send({id, title, message, fire});
}

void LocalNotificationManager::Reflect(TypeBuilder<LocalNotificationManager>& t) {
  t.Field("isAd", &LocalNotificationManager::isAd)
      .Field("notiTexts", &LocalNotificationManager::notiTexts)
      .Field("notiDailyTexts", &LocalNotificationManager::notiDailyTexts)
      .Field("notiEnergyTexts", &LocalNotificationManager::notiEnergyTexts)
      .Field("notiRewardText", &LocalNotificationManager::notiRewardText)
      .Field("notiEnergyText", &LocalNotificationManager::notiEnergyText);
}

TOV_REGISTER_COMPONENT(LocalNotificationManager)

}  // namespace tov
