#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// Schedules the local reminders whenever the player sends the game to the
// background (the window loses focus or is minimised): eight come-back
// reminders spread over four weeks, the daily-gift reminder for 09:00 the
// next morning and, while lives are missing, the moment they are full
// again. Nothing is scheduled while an advertisement holds the game
// (`isAd`), and nothing is done when the game comes back: the next pause
// replaces the pending ones number by number. Reminders that would fire
// between 00:00 and 09:59 fire in the 10 o'clock hour instead. The texts
// come from content/notifications/texts.json in the current language; on
// an old system they carry no emoji.
class LocalNotificationManager : public Component {
 public:
  static inline Ref<LocalNotificationManager> Instance;

  // Minutes after the pause of each come-back reminder.
  static constexpr int kReminderMinutes[] = {120, 1440, 4320, 7200, 10080, 20160, 30240, 40320};
  static constexpr int kDailyId = 10000;
  static constexpr int kEnergyId = 11000;
  static constexpr int kDailyHour = 9;
  static constexpr const char* kChannelDescription = "Generic notifications";
  static constexpr const char* kAppName = "Tovarin";

  bool isAd = false;
  std::vector<std::string> notiTexts;
  std::vector<std::string> notiDailyTexts;
  std::vector<std::string> notiEnergyTexts;
  std::string notiRewardText;
  std::string notiEnergyText;
  bool isInitChannel = false;
  std::vector<std::string> reminderTitles{"Let's play!", "Let's go!!"};
  std::string dailyTitle = "Boom!";
  std::string energyTitle = "Energy 100% Recharge!";
  // The operating system's description, read at the first frame when empty.
  std::string operatingSystem;
  // The language the texts above are in; they are read again at a pause
  // after the player picked another.
  std::string textsLanguage;

  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pause) override;

  // The advertisement pacing raises and clears `isAd` of the instance.
  static void SetAdShowing(bool showing) {
    if (LocalNotificationManager* m = Instance.get()) m->isAd = showing;
  }

  void CreateChannel();
  // Each returns false when the schedule could not be written.
  bool SetNotification();
  bool SetNotiDailyReward();
  bool SetNotiEnergy(DateTime::Duration delay);
  bool Set(int id, DateTime::Duration delay, const std::string& title, const std::string& message);
  bool Cancel(int id);

  // Fills the texts from the content in `languageCode`.
  void LoadTexts(std::string_view languageCode);

  // A fire time between 00:00 and 09:59 moves to the same minute of the 10
  // o'clock hour: the delay grows by (10 - hour) hours.
  static DateTime::Duration QuietHoursShift(const DateTime& now, DateTime::Duration delay);
  // Old systems are told apart by a version marker anywhere in the text.
  static bool IsOldSystem(std::string_view operatingSystem);
  // An emoji of the set, the text and another emoji of the set.
  static std::string Decorate(const std::string& text, const std::vector<std::string>& emoji);

  static const std::vector<std::string>& ReminderEmoji();
  static const std::vector<std::string>& DailyEmoji();
  static const std::vector<std::string>& EnergyEmoji();

  static void Reflect(TypeBuilder<LocalNotificationManager>& t);

 private:
  bool IsOld() const { return IsOldSystem(operatingSystem); }
  // Schedules one come-back reminder, trying once more with a fresh title and text.
  bool SetReminder(int id, const std::vector<std::string>& texts);
};

}  // namespace tov
