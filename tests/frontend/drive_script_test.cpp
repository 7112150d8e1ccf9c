// The drive script: what parses, and what a bad line is told.
#include "frontend/drive_script.h"

#include <gtest/gtest.h>

namespace tov::frontend {
namespace {

using Kind = DriveCommand::Kind;

// The script mixes in what a hand-written file may hold: a comment, an empty line, spaces around a
// command, a Windows line end and a last line without a line break. Thirteen lines less the
// comment and the empty one leave 11 commands.
TEST(DriveScript, ReadsEveryCommandWithItsLine) {
  const DriveScript s = DriveScriptParser::Parse(
      "# start on the home screen\n"
      "until Home 5\n"
      "\n"
      "  tap Canvas/Home/Play Button  \n"
      "tap-at 540 1700\r\n"
      "drag -120\n"
      "bot greedy\n"
      "wait 0.5\n"
      "key back\n"
      "clock +1d12h\n"
      "clock 2026-12-24T18:30\n"
      "shot out/home shot.png\n"
      "expect ResultPanel");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.commands.size(), 11u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].kind, Kind::Until);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[0].name, "Home");
  EXPECT_DOUBLE_EQ(c[0].seconds, 5.0);
  EXPECT_EQ(c[1].kind, Kind::Tap);
  EXPECT_EQ(c[1].line, 4);
  EXPECT_EQ(c[1].name, "Canvas/Home/Play Button") << "a name may hold spaces";
  EXPECT_EQ(c[2].kind, Kind::TapAt);
  EXPECT_EQ(c[2].at, glm::vec2(540.0f, 1700.0f));
  EXPECT_EQ(c[3].kind, Kind::Drag);
  // A drag goes sideways, so its distance is kept in x, with a minus for left.
  EXPECT_FLOAT_EQ(c[3].at.x, -120.0f);
  EXPECT_EQ(c[4].bot, DriveCommand::BotMode::Greedy);
  EXPECT_DOUBLE_EQ(c[5].seconds, 0.5);
  EXPECT_EQ(c[6].kind, Kind::KeyBack);
  EXPECT_EQ(c[7].kind, Kind::ClockMove);
  // Days and hours add up: 24 + 12 = 36 hours.
  EXPECT_EQ(c[7].clockStep, std::chrono::hours(36));
  EXPECT_EQ(c[8].kind, Kind::ClockSet);
  // The script gave no seconds, and they become 0.
  EXPECT_EQ(FormatGeneral(c[8].clockAt), "2026-12-24 18:30:00");
  EXPECT_EQ(c[9].kind, Kind::Shot);
  EXPECT_EQ(c[9].name, "out/home shot.png");
  EXPECT_EQ(c[10].kind, Kind::Expect);
  // The command keeps its source text beside the parsed fields.
  EXPECT_EQ(c[10].text, "expect ResultPanel");
}

// Each expected text is the beginning of the error. Among the numbers refused are some that C's
// own parsing would accept, nan and 0x10, and the range ends at 3600, so 3601 fails.
TEST(DriveScript, ABadLineNamesItsNumberAndWhatWasExpected) {
  const std::pair<const char*, const char*> cases[] = {
      {"wiat 2", "line 2: unknown command 'wiat' (expected one of: wait, until, tap, tap-at,"},
      {"wait", "line 2: expected 'wait SECONDS'"},
      {"wait 1 2", "line 2: expected 'wait SECONDS'"},
      {"wait soon", "line 2: wait expects game seconds from 0 to 3600, got 'soon'"},
      {"wait -1", "line 2: wait expects game seconds from 0 to 3600, got '-1'"},
      {"wait 3601", "line 2: wait expects game seconds from 0 to 3600"},
      {"wait nan", "line 2: wait expects game seconds"},
      {"wait 0x10", "line 2: wait expects game seconds"},
      {"until Home", "line 2: expected 'until PANEL SECONDS'"},
      {"until Result-Panel 3", "line 2: until expects a panel name (letters, digits, _)"},
      {"until Home later", "line 2: until expects game seconds from 0 to 3600, got 'later'"},
      {"expect", "line 2: expected 'expect PANEL'"},
      {"tap", "line 2: expected 'tap NAME'"},
      {"tap-at 10", "line 2: expected 'tap-at X Y'"},
      {"tap-at 10 -4", "line 2: tap-at expects two reference pixel positions of 0 or more"},
      {"drag 0", "line 2: drag expects a sideways distance in reference pixels (not 0)"},
      {"drag left", "line 2: drag expects a sideways distance"},
      {"bot clever", "line 2: bot expects greedy, idle or off, got 'clever'"},
      {"key home", "line 2: key expects back, got 'home'"},
      {"clock", "line 2: expected 'clock +DURATION or clock YYYY-MM-DDTHH:MM:SS'"},
      {"clock +2w", "line 2: clock expects a duration like +90s"},
      {"clock +h", "line 2: clock expects a duration like +90s"},
      {"clock +2h30", "line 2: clock expects a duration like +90s"},
      {"clock +999999999d", "line 2: clock expects a duration like +90s"},
      {"clock 2026-02-30T10:00:00", "line 2: clock expects a local time like 2026-12-24T18:30:00"},
      {"clock 2026-12-24T10:00:00Z", "line 2: clock expects a local time"},
      {"clock tomorrow", "line 2: clock expects a local time"},
      {"shot", "line 2: expected 'shot FILE'"},
  };
  for (auto [line, message] : cases) {
    const DriveScript s = DriveScriptParser::Parse(std::string("wait 1\n") + line + "\nwait 1\n");
    EXPECT_FALSE(s.ok()) << line;
    EXPECT_EQ(s.error.rfind(message, 0), 0u) << line << " -> " << s.error;
    EXPECT_TRUE(s.commands.empty()) << "nothing runs when a line is bad: " << line;
  }
}

// A duration needs exactly one sign, then numbers that each carry a unit.
TEST(DriveScript, DurationsAndMoments) {
  using std::chrono::seconds;
  EXPECT_EQ(DriveScriptParser::ParseDuration("+90s"), seconds(90));
  EXPECT_EQ(DriveScriptParser::ParseDuration("+15m"), seconds(900));
  EXPECT_EQ(DriveScriptParser::ParseDuration("+2h"), seconds(7200));
  EXPECT_EQ(DriveScriptParser::ParseDuration("+3d"), seconds(3 * 86400));
  // The sign holds for the whole duration, not just the first part: minus 24 and minus 12 hours
  // make -36.
  EXPECT_EQ(DriveScriptParser::ParseDuration("-1d12h"), -seconds(36 * 3600));
  // Without a sign, without a number, or with a second sign, the result is empty rather than zero.
  EXPECT_FALSE(DriveScriptParser::ParseDuration("90s"));
  EXPECT_FALSE(DriveScriptParser::ParseDuration("+"));
  EXPECT_FALSE(DriveScriptParser::ParseDuration("+-5s"));
  // A date alone means midnight. 2024 is a leap year, so 29 February exists.
  EXPECT_EQ(FormatGeneral(*DriveScriptParser::ParseMoment("2024-02-29")), "2024-02-29 00:00:00");
  // A space may stand between date and time in place of the T.
  EXPECT_EQ(FormatGeneral(*DriveScriptParser::ParseMoment("2024-02-29 23:59:59")),
            "2024-02-29 23:59:59");
  // 2023 has no 29 February, and the day is refused instead of rolling over to 1 March.
  EXPECT_FALSE(DriveScriptParser::ParseMoment("2023-02-29"));
  // Hours end at 23, so 24:00 is not read as the next midnight.
  EXPECT_FALSE(DriveScriptParser::ParseMoment("2024-02-29T24:00"));
}

// A script without commands is valid. A failed parse leaves the list empty too, so ok() is what
// tells the two apart.
TEST(DriveScript, CommentsAndBlankLinesOnly) {
  const DriveScript s = DriveScriptParser::Parse("\n   \n# nothing to do\n");
  EXPECT_TRUE(s.ok());
  EXPECT_TRUE(s.commands.empty());
}

}  // namespace
}  // namespace tov::frontend
