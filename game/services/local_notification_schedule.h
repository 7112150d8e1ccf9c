#pragma once
// The device's local-notification service, stood in for locally: one
// channel, pending notifications by number with a title, a text and a fire
// time in local wall-clock time. The schedule is kept in memory and, when a
// file is set (notifications.json in the player's data folder, beside the
// store), written to it at every change, so `tovarin notifications list` can
// read it. While the game runs in the background, what has come due is
// handed to a presenter (the desktop's notification service) and leaves the
// schedule; tests read what was shown from delivered().
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"

namespace tov {

struct NotificationChannel {
  std::string id;           // the application's package identifier
  std::string name;         // the application's display name
  std::string description;  // "Generic notifications"
  int importance = 3;       // the service's default
};

struct ScheduledNotification {
  int id = 0;
  std::string title;
  std::string text;
  DateTime fireTime;
};

// Shows one notification now; false when it could not be shown.
using NotificationPresenter =
    std::function<bool(const std::string& title, const std::string& text)>;

class LocalNotificationSchedule {
 public:
  static constexpr const char* kFileName = "notifications.json";

  static LocalNotificationSchedule& Get();

  // Empty keeps the schedule in memory only. Setting a file reads what it
  // holds (a missing file is an empty schedule; an unreadable one is named
  // in the log, left as it is until the next change replaces it, and the
  // schedule starts empty).
  void SetFile(std::string path);
  const std::string& file() const { return file_; }
  // Forgets everything, in memory only (tests, a fresh session).
  void Reset();

  void RegisterChannel(NotificationChannel channel);
  const std::optional<NotificationChannel>& channel() const { return channel_; }

  // Adds the notification, replacing a pending one of the same number.
  // False when the schedule's file cannot be written (the notification is
  // then not pending either).
  bool Send(ScheduledNotification n);
  // Removes the pending notification of that number; false when the file
  // cannot be written.
  bool Cancel(int id);
  // Pending notifications, earliest first.
  std::vector<ScheduledNotification> pending() const;
  const ScheduledNotification* Find(int id) const;

  // Shows every notification due at `now` through the presenter, earliest
  // first, and removes it. Returns how many were shown.
  int DeliverDue(const DateTime& now, const NotificationPresenter& present);
  const std::vector<ScheduledNotification>& delivered() const { return delivered_; }

  // Makes writing fail, as a full disk would (tests).
  void SetWriteFailure(bool fail) { failWrites_ = fail; }

  // The file's text and back. Parse gives false with the reason.
  static std::string ToText(const std::optional<NotificationChannel>& channel,
                            const std::vector<ScheduledNotification>& list);
  static bool Parse(const std::string& text, std::optional<NotificationChannel>& channel,
                    std::vector<ScheduledNotification>& list, std::string& error);
  // Reads a schedule file: false with the reason when it is not one.
  static bool ReadFile(const std::string& path, std::optional<NotificationChannel>& channel,
                       std::vector<ScheduledNotification>& list, std::string& error);

 private:
  bool Save();

  std::string file_;
  std::optional<NotificationChannel> channel_;
  std::vector<ScheduledNotification> pending_;
  std::vector<ScheduledNotification> delivered_;
  bool failWrites_ = false;
};

}  // namespace tov
