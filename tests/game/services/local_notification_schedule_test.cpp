// The schedule the reminders wait in: kept in a file beside the store, read
// back, shown when due, and a damaged file never taken for a schedule.
#include "game/services/local_notification_schedule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tov {
namespace {

DateTime At(int d, int h, int mi = 0) {
  return *DateTime::FromFields(2026, 12, d, h, mi, 0);
}

// Makes a new randomly named folder for each call, so that tests don't share a file. The caller
// removes the folder through parent_path; the schedule file itself doesn't exist yet.
std::filesystem::path ScratchFile() {
  std::random_device rd;
  const auto dir =
      std::filesystem::temp_directory_path() / ("tovarin-schedule-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir / LocalNotificationSchedule::kFileName;
}

// A file that can't be opened gives an empty string, not an error.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct LocalNotificationScheduleTest : ::testing::Test {
  // The schedule is one object for the whole process, so its entries and its file name must not
  // reach the next test.
  void TearDown() override { LocalNotificationSchedule::Get().Reset(); }
};

TEST_F(LocalNotificationScheduleTest, WhatIsSentIsInTheFileAndReadBackByTheNextSession) {
  const auto file = ScratchFile();
  LocalNotificationSchedule& s = LocalNotificationSchedule::Get();
  s.Reset();
  s.SetFile(file.string());
  s.RegisterChannel({"com.tovarin.game", "Tovarin", "Generic notifications", 3});
  ASSERT_TRUE(s.Send({7, "Let's go!!", "Tab\there \"quoted\" 🎉", At(25, 10)}));
  ASSERT_TRUE(s.Send({10000, "Boom!", "Your gift", At(25, 9)}));
  // The same number as the first one, so it replaces that entry: three sends leave two pending.
  ASSERT_TRUE(s.Send({7, "Let's play!", "Replaced", At(26, 10)}));
  ASSERT_TRUE(s.Cancel(12345)) << "nothing to cancel is no error";

  // Reset clears the memory but leaves the file alone. Setting the same file again then stands for
  // the next session, which has to read everything back from it.
  LocalNotificationSchedule::Get().Reset();
  s.SetFile(file.string());
  ASSERT_EQ(s.pending().size(), 2u);
  // Number 7 was sent first, but it is due on the 26th at 10:00 and the gift on the 25th at 09:00,
  // so the order follows the fire time and not the order of sending.
  EXPECT_EQ(s.pending()[0].id, 10000) << "earliest first";
  EXPECT_EQ(s.pending()[1].title, "Let's play!");
  EXPECT_EQ(s.pending()[1].text, "Replaced");
  EXPECT_EQ(s.pending()[1].fireTime, At(26, 10));
  ASSERT_TRUE(s.channel());
  EXPECT_EQ(s.channel()->name, "Tovarin");
  // No temporary file may be left beside the schedule after a completed write.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  std::filesystem::remove_all(file.parent_path());
}

TEST_F(LocalNotificationScheduleTest, DueNotificationsAreShownOnceAndLeaveTheSchedule) {
  LocalNotificationSchedule& s = LocalNotificationSchedule::Get();
  s.Reset();
  s.Send({0, "Let's play!", "A", At(25, 10)});
  s.Send({1, "Let's go!!", "B", At(26, 10)});
  std::vector<std::string> shown;
  const auto present = [&](const std::string& title, const std::string& text) {
    shown.push_back(title + ": " + text);
    return true;
  };
  EXPECT_EQ(s.DeliverDue(At(25, 9, 59), present), 0);
  // The limit is inclusive: an entry due at 10:00 is shown at 10:00 sharp, while 09:59 is still
  // too early.
  EXPECT_EQ(s.DeliverDue(At(25, 10), present), 1);
  EXPECT_EQ(s.DeliverDue(At(25, 11), present), 0) << "shown once";
  EXPECT_EQ(shown, std::vector<std::string>{"Let's play!: A"});
  // Without a notification service a due one is dropped unshown.
  EXPECT_EQ(s.DeliverDue(At(27, 0), [](const std::string&, const std::string&) { return false; }),
            0);
  EXPECT_TRUE(s.pending().empty());
  EXPECT_EQ(s.delivered().size(), 2u);
}

TEST_F(LocalNotificationScheduleTest, ADamagedFileIsNamedAndLeftAsItIs) {
  const auto file = ScratchFile();
  const char* const damaged[] = {
      "{\"version\": 1, \"notifications\": [",                                 // cut short
      "{\"version\": 1, \"notifications\": [{\"id\": 1, \"title\": \"T\"}]}",  // no text
      "{\"version\": 1, \"notifications\": [{\"id\": 1, \"title\": \"T\", \"text\": \"x\", "
      "\"fireTime\": \"25/12/2026 10:00\"}]}",    // bad time
      "{\"version\": 9, \"notifications\": []}",  // unknown
      "[]",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before ReadFile opens it. Opening it also cuts off the previous case's contents.
    std::ofstream(file) << text;
    std::optional<NotificationChannel> channel;
    std::vector<ScheduledNotification> list;
    std::string error;
    EXPECT_FALSE(LocalNotificationSchedule::ReadFile(file.string(), channel, list, error));
    // The message has to begin with the file's path, so that a log line tells which file is
    // damaged.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    LocalNotificationSchedule::Get().Reset();
    LocalNotificationSchedule::Get().SetFile(file.string());
    // Loading a damaged file through SetFile gives an empty schedule instead of a partly filled
    // one, and must not write that emptiness back over the file.
    EXPECT_TRUE(LocalNotificationSchedule::Get().pending().empty());
    EXPECT_EQ(Read(file), text) << "the file is untouched until the next schedule replaces it";
  }
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace tov
