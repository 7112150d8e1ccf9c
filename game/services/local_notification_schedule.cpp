/*
 * Holds reminders waiting to be shown in one in-memory list and mirrors it, with the channel, in a
 * JSON file when a path is set. SetFile loads through ReadFile and Parse; RegisterChannel, Send,
 * Cancel and DeliverDue change the members and then call Save, which writes them through ToText.
 * SetFile belongs before the first change, since it replaces the pending list and the channel with
 * what the file holds. pending_ itself is unsorted; pending() makes the order that delivery relies
 * on.
 */
#include "game/services/local_notification_schedule.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace tov {
namespace {

// Parse demands an exact match, so raising this number makes files saved under the old one
// unreadable, and SetFile then starts from an empty schedule.
constexpr int kFormatVersion = 1;

}  // namespace

LocalNotificationSchedule& LocalNotificationSchedule::Get() {
  static LocalNotificationSchedule schedule;
  return schedule;
}

// Clears the path along with the lists, so the file on disk stays as it was and later changes are
// kept in memory until SetFile is called again.
void LocalNotificationSchedule::Reset() {
  file_.clear();
  channel_.reset();
  pending_.clear();
  delivered_.clear();
  failWrites_ = false;
}

void LocalNotificationSchedule::SetFile(std::string path) {
  file_ = std::move(path);
  pending_.clear();
  channel_.reset();
  if (file_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  // Parse fills its outputs as it goes, so a file that breaks at the third entry leaves two in the
  // list. Reading into locals keeps such a part-read schedule out of the members.
  std::string error;
  std::vector<ScheduledNotification> list;
  std::optional<NotificationChannel> channel;
  if (!ReadFile(file_, channel, list, error)) {
    Log::Warning(error + "; the reminders start again from an empty schedule", "notifications");
    return;
  }
  pending_ = std::move(list);
  channel_ = std::move(channel);
}

void LocalNotificationSchedule::RegisterChannel(NotificationChannel channel) {
  channel_ = std::move(channel);
  if (!Save()) Log::Warning("cannot write the notification schedule " + file_, "notifications");
}

// The old entry is erased first, so sending id 7 twice leaves just the second. The copy taken at
// the start is put back when Save fails, which also restores an entry that was being replaced.
bool LocalNotificationSchedule::Send(ScheduledNotification n) {
  const std::vector<ScheduledNotification> before = pending_;
  std::erase_if(pending_, [&](const ScheduledNotification& p) { return p.id == n.id; });
  pending_.push_back(std::move(n));
  if (Save()) return true;
  pending_ = before;
  return false;
}

bool LocalNotificationSchedule::Cancel(int id) {
  const auto removed =
      std::erase_if(pending_, [&](const ScheduledNotification& p) { return p.id == id; });
  return removed == 0 || Save();
}

// Returns a sorted copy, which lets DeliverDue erase from pending_ while it loops. Equal fire
// times go by id, so ids 5 and 2 due at the same moment come out as 2, 5.
std::vector<ScheduledNotification> LocalNotificationSchedule::pending() const {
  std::vector<ScheduledNotification> sorted = pending_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.fireTime != b.fireTime ? a.fireTime < b.fireTime : a.id < b.id;
  });
  return sorted;
}

// The pointer leads into pending_, so a later Send, Cancel or DeliverDue can leave it dangling.
const ScheduledNotification* LocalNotificationSchedule::Find(int id) const {
  for (const ScheduledNotification& p : pending_)
    if (p.id == id) return &p;
  return nullptr;
}

int LocalNotificationSchedule::DeliverDue(const DateTime& now,
                                          const NotificationPresenter& present) {
  int shown = 0;
  bool changed = false;
  for (const ScheduledNotification& n : pending()) {
    // The list is sorted by time, so the first entry still ahead ends the loop. One whose time
    // equals now counts as due.
    if (n.fireTime > now) break;
    // A notification that cannot be shown now (no notification service) is
    // dropped all the same: it is past its time.
    if (present && present(n.title, n.text)) ++shown;
    // Recorded whether or not the presenter showed it: three due with one refused adds three here
    // and returns two.
    delivered_.push_back(n);
    std::erase_if(pending_, [&](const ScheduledNotification& p) { return p.id == n.id; });
    changed = true;
  }
  if (changed && !Save())
    Log::Warning("cannot write the notification schedule " + file_, "notifications");
  return shown;
}

bool LocalNotificationSchedule::Save() {
  if (failWrites_) return false;
  if (file_.empty()) return true;
  // Written beside and renamed over, so a reader never sees half a file.
  const std::string temporary = file_ + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << ToText(channel_, pending());
    // Flushing brings out a write error while the stream can still be checked; the destructor
    // would close the file without reporting it. The enclosing block closes the file before the
    // rename, which some platforms require.
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file_, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string LocalNotificationSchedule::ToText(const std::optional<NotificationChannel>& channel,
                                              const std::vector<ScheduledNotification>& list) {
  nlohmann::json root = {{"version", kFormatVersion}};
  if (channel)
    root["channel"] = {{"id", channel->id},
                       {"name", channel->name},
                       {"description", channel->description},
                       {"importance", channel->importance}};
  nlohmann::json items = nlohmann::json::array();
  for (const ScheduledNotification& n : list)
    items.push_back({{"id", n.id},
                     {"title", n.title},
                     {"text", n.text},
                     {"fireTime", FormatGeneral(n.fireTime)}});
  root["notifications"] = std::move(items);
  return root.dump(2) + "\n";
}

bool LocalNotificationSchedule::Parse(const std::string& text,
                                      std::optional<NotificationChannel>& channel,
                                      std::vector<ScheduledNotification>& list,
                                      std::string& error) {
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!root.is_object() || !root.contains("notifications") || !root["notifications"].is_array()) {
    error = "expected an object with a \"notifications\" list";
    return false;
  }
  // A missing version reads as 0 and is refused like a wrong one.
  if (root.value("version", 0) != kFormatVersion) {
    error = "unknown schedule version (expected " + std::to_string(kFormatVersion) + ")";
    return false;
  }
  channel.reset();
  if (const auto c = root.find("channel"); c != root.end()) {
    if (!c->is_object() || !(*c)["id"].is_string() || !(*c)["name"].is_string() ||
        !(*c)["description"].is_string() || !(*c)["importance"].is_number_integer()) {
      error = "the channel needs an id, a name, a description and an importance";
      return false;
    }
    channel = NotificationChannel{(*c)["id"], (*c)["name"], (*c)["description"],
                                  (*c)["importance"].get<int>()};
  }
  list.clear();
  int index = 0;
  for (const nlohmann::json& n : root["notifications"]) {
    ++index;
    const std::string where = "notification " + std::to_string(index) + ": ";
    if (!n.is_object() || !n.contains("id") || !n["id"].is_number_integer() ||
        !n.contains("title") || !n["title"].is_string() || !n.contains("text") ||
        !n["text"].is_string() || !n.contains("fireTime") || !n["fireTime"].is_string()) {
      error = where + "needs a whole-number id, a title, a text and a fireTime";
      return false;
    }
    const std::optional<DateTime> fire = TryParseGeneral(n["fireTime"].get<std::string>());
    if (!fire) {
      error = where + "fireTime \"" + n["fireTime"].get<std::string>() +
              "\" is not a local time like 2026-12-25 10:00:00";
      return false;
    }
    // Compared as long long before the narrowing to int below: 3000000000 does not fit and is
    // refused here instead of turning into another id.
    if (n["id"].get<long long>() < INT32_MIN || n["id"].get<long long>() > INT32_MAX) {
      error = where + "the id is out of range";
      return false;
    }
    list.push_back({n["id"].get<int>(), n["title"], n["text"], *fire});
  }
  return true;
}

bool LocalNotificationSchedule::ReadFile(const std::string& path,
                                         std::optional<NotificationChannel>& channel,
                                         std::vector<ScheduledNotification>& list,
                                         std::string& error) {
  std::error_code ec;
  // On some platforms a directory can be opened as a stream, so the kind of file is tested first.
  // A path that does not exist fails here too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!Parse(text.str(), channel, list, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace tov
