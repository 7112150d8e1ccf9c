// The daily gift claimed through the real game by a drive script, and
// `tovarin notifications list` on the reminders the drive left beside its store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/tovarin_run.h"

namespace tov::cli {
namespace {

// Each line must be JSON on its own: parse throws on a blank or broken line, and gtest reports
// that exception as a failure of the calling test.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The trailing newline adds no empty row: "a\nb\n" gives two entries. Inside this unnamed
// namespace the name hides the Lines of tovarin_run.h, which returns a count instead.
std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(NotificationsCli, TheDailyGiftIsClaimedFromHomeAndTheRemindersAreListed) {
  const auto dir = Scratch();
  const auto store = dir / "prefs.sqlite3";
  const auto script = dir / "daily.txt";
  // The drive answers each command with one JSON line, so the eight commands here fix the indices
  // used below: 1 is the tap on the gift button, 3 the wait before the claim, 4 the claim. Adding
  // or removing a command shifts them. The temporary stream closes at the end of the statement, so
  // the script is on disk before the drive starts.
  std::ofstream(script) << "until Home 20\n"
                           "tap DailyGiftButton\n"
                           "until UIDailyGiftPanel 3\n"
                           "wait 1\n"
                           "tap ClaimButton\n"
                           "wait 2\n"
                           "expect UIDailyGiftPanel\n"
                           "clock +1h\n";
  // Before any drive: no schedule yet.
  const Output none = Tovarin("notifications list --store " + Quote(store));
  EXPECT_EQ(none.code, 0) << none.err;
  // rfind with position 0 can match only at the start, so this is a prefix test; the path that
  // follows differs from run to run.
  EXPECT_EQ(none.out.rfind("no notifications scheduled (no schedule at ", 0), 0u) << none.out;

  const Output o = Tovarin("drive --script " + Quote(script) + " --store " + Quote(store) +
                           " --clock 2026-12-24T23:00:00");
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  const std::vector<nlohmann::json> lines = JsonLines(o.out);
  // An ASSERT, because the lines are indexed next.
  ASSERT_EQ(lines.size(), 8u) << o.out;
  EXPECT_EQ(lines[1]["top"], "UIDailyGiftPanel") << "the home's gift button opens the gifts";
  EXPECT_EQ(lines[3]["coins"], 0);
  EXPECT_EQ(lines[4]["coins"], 100) << "the first gift is in the wallet";
  // A separate process reads these values, so they must have reached the store file and not just
  // the game's memory.
  EXPECT_EQ(Tovarin("prefs get Coin --store " + Quote(store)).out, "100\n");
  EXPECT_EQ(Tovarin("prefs get CurrentDailyIndex --store " + Quote(store)).out, "1\n");
  // Still the 24th, the day of the claim, although the script's last command moves the clock from
  // 23:00 past midnight.
  EXPECT_EQ(Tovarin("prefs get LastDayLogin --store " + Quote(store)).out, "2026-12-24\n");

  // The clock move sent the game to the background at 23:00.
  const Output list = Tovarin("notifications list --store " + Quote(store));
  ASSERT_EQ(list.code, 0) << list.err;
  const std::vector<std::string> rows = Lines(list.out);
  ASSERT_EQ(rows.size(), 10u) << list.out;  // the channel, 8 reminders, the gift, no lives
  EXPECT_EQ(rows[0], "channel\tcom.tovarin.game\tTovarin\tGeneric notifications");
  EXPECT_EQ(rows[1].rfind("10000\t2026-12-25 09:00:00\tBoom!\t", 0), 0u) << rows[1];
  EXPECT_EQ(rows[2].rfind("0\t2026-12-25 10:00:00\tLet's ", 0), 0u)
      << "due at 01:00, moved to 10:00: " << rows[2];
  // 28 days after 23:00 on 24 December: 7 days to the 31st and 21 more.
  EXPECT_EQ(rows[9].rfind("7\t2027-01-21 23:00:00\t", 0), 0u) << rows[9];

  // A damaged schedule is named, not listed, and left as it is.
  const auto file = dir / "notifications.json";
  // This is valid JSON, so the failure comes from the check of the entry's fields and not from the
  // parser. The message counts entries from 1.
  std::ofstream(file) << "{\"version\": 1, \"notifications\": [{\"id\": 3}]}";
  const Output bad = Tovarin("notifications list --store " + Quote(store));
  EXPECT_EQ(bad.code, 1);
  EXPECT_TRUE(bad.out.empty()) << bad.out;
  EXPECT_EQ(bad.err, "tovarin notifications: cannot read the schedule: " + file.string() +
                         ": notification 1: needs a whole-number id, a title, a text and a "
                         "fireTime\n");
  EXPECT_EQ(ReadAll(file), "{\"version\": 1, \"notifications\": [{\"id\": 3}]}");
  std::filesystem::remove_all(dir);
}

// Usage errors exit with 2, unlike the damaged schedule above, which exits with 1. The cases are a
// missing subcommand, an unknown one, an extra argument and a misspelled option.
TEST(NotificationsCli, BadArgumentsAreUsageErrors) {
  for (const char* args : {"notifications", "notifications show", "notifications list extra",
                           "notifications list --stroe x"}) {
    SCOPED_TRACE(args);
    const Output o = Tovarin(args);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err.rfind("tovarin notifications: ", 0), 0u) << o.err;
  }
  const Output help = Tovarin("notifications --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--store PATH"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace tov::cli
