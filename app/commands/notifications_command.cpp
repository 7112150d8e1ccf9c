// tovarin notifications list [--store PATH]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/arg_parser.h"
#include "app/command.h"
#include "game/services/local_notification_schedule.h"
#include "game/services/services_settings.h"

namespace tov::app {
namespace {

// Shared by the usage errors and the registration, so the command is called the same in both.
constexpr const char* kName = "notifications";

// The schedule beside the store: the player's data folder, or the folder of
// --store.
std::string ScheduleFile(const ArgParser& p) {
  if (!p.Has("store"))
    return ServicesSettings::DefaultDataFolder() + "/" + LocalNotificationSchedule::kFileName;
  // Only the folder of --store matters; the store file itself is not opened. "saves/a.db" leads to
  // the schedule in "saves", while a bare "a.db" has an empty parent and leads to the working
  // directory.
  return (std::filesystem::path(p.Get("store")).parent_path() /
          LocalNotificationSchedule::kFileName)
      .string();
}

// Prints the pending reminders, earliest first: number, fire time, title
// and text, tab-separated. Only reads.
int List(const std::string& path) {
  // Passing an error_code selects the overload of exists that reports failure through it and does
  // not throw.
  std::error_code ec;
  // Having no schedule is a normal state and exits with 0; a schedule that exists but cannot be
  // read is the failure, with 1.
  if (!std::filesystem::exists(path, ec)) {
    std::printf("no notifications scheduled (no schedule at %s)\n", path.c_str());
    return 0;
  }
  std::optional<NotificationChannel> channel;
  std::vector<ScheduledNotification> list;
  std::string error;
  if (!LocalNotificationSchedule::ReadFile(path, channel, list, error)) {
    std::fprintf(stderr, "tovarin notifications: cannot read the schedule: %s\n", error.c_str());
    return 1;
  }
  // The channel is optional in the schedule. Its line starts with the word "channel" where
  // reminders start with a number, so the two can be told apart.
  if (channel)
    std::printf("channel\t%s\t%s\t%s\n", channel->id.c_str(), channel->name.c_str(),
                channel->description.c_str());
  // The order in the file is not relied on. Equal fire times fall back to the number: reminders 7
  // and 3 due at the same moment print as 3, then 7.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a.fireTime != b.fireTime ? a.fireTime < b.fireTime : a.id < b.id;
  });
  // Also reached when the file exists but holds no reminders; the loop below then prints nothing,
  // and this line may follow a channel line.
  if (list.empty()) std::printf("no notifications scheduled\n");
  for (const ScheduledNotification& n : list)
    std::printf("%d\t%s\t%s\t%s\n", n.id, FormatGeneral(n.fireTime).c_str(), n.title.c_str(),
                n.text.c_str());
  return 0;
}

int RunNotifications(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("store", "PATH",
           "the preference store whose folder holds the schedule (default: the data folder)")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError(kName, p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin notifications list [--store PATH]\n\n"
        "Prints the reminders the game scheduled when it last went to the background,\n"
        "earliest first: the channel, then one line per notification with its number,\n"
        "fire time (local), title and text, tab-separated. The schedule is %s beside\n"
        "the store. Only reads; exit code 1 when the schedule cannot be read.\n\n%s",
        LocalNotificationSchedule::kFileName, p.Help().c_str());
    return 0;
  }
  const auto& pos = p.positional();
  if (pos.empty()) return UsageError(kName, "missing action (list)");
  if (pos[0] != "list") return UsageError(kName, "unknown action '" + pos[0] + "' (list)");
  // Extra words are refused so that a path typed without --store is not silently ignored.
  if (pos.size() > 1) return UsageError(kName, "list takes no more arguments");
  // The path is worked out only now, when the arguments are known to be valid; List's result
  // becomes the exit code.
  return List(ScheduleFile(p));
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand(
      {kName, "print the scheduled reminder notifications (notifications list)", RunNotifications});
  return true;
}();

}  // namespace
}  // namespace tov::app
