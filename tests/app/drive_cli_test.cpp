// tovarin drive and tovarin screenshot --screen, run as a developer runs them.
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

std::filesystem::path WriteScript(const std::filesystem::path& dir, const std::string& name,
                                  const std::string& text) {
  const auto path = dir / name;
  std::ofstream(path) << text;
  return path;
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(DriveCli, BadArgumentsAndScriptLinesStopBeforeAnythingRuns) {
  const auto dir = Scratch();
  const auto ok = WriteScript(dir, "ok.txt", "wait 1\n");
  const auto typo = WriteScript(dir, "typo.txt", "# home first\nuntil Home 10\n\nwiat 2\n");
  const auto badTap = WriteScript(dir, "tap.txt", "tap\n");
  const std::pair<std::string, std::string> cases[] = {
      {"drive", "tovarin drive: missing --script FILE"},
      {"drive --script " + Quote(dir / "none.txt"), "tovarin drive: cannot read the script '"},
      {"drive --script " + Quote(typo),
       "tovarin drive: " + typo.string() + " line 4: unknown command 'wiat' (expected one of: "},
      {"drive --script " + Quote(badTap), " line 1: expected 'tap NAME'"},
      {"drive --script " + Quote(ok) + " --clock 2026-13-01T00:00:00",
       "tovarin drive: --clock expects a local time like 2026-12-24T18:30:00, got '2026-13-01"},
      {"drive --script " + Quote(ok) + " --size 10", "tovarin drive: "},
      {"drive --script " + Quote(ok) + " --lang xx",
       "tovarin drive: unknown language 'xx' (known: "},
      {"drive --script " + Quote(ok) + " --store ''", "tovarin drive: --store needs a path"},
      {"screenshot --screen nope --out x.png",
       "tovarin screenshot: unknown screen 'nope' (known: loading, home, hud, win, fail, lives, "
       "rank, message)"},
      {"screenshot --screen home --level Mode0/1 --out x.png",
       "tovarin screenshot: --screen draws a screen of the game: it takes no --level"},
      {"screenshot --screen home --lang xx --out x.png",
       "tovarin screenshot: unknown language 'xx'"},
      {"screenshot --level Mode0/1 --lang de --out x.png",
       "tovarin screenshot: --lang goes with --screen"},
      {"screenshot --out x.png", "tovarin screenshot: missing --screen NAME or --level FAMILY/N"},
  };
  for (const auto& [args, message] : cases) {
    const Output o = Tovarin(args);
    EXPECT_EQ(o.code, 2) << args;
    EXPECT_EQ(Lines(o.err), 1) << args << ": " << o.err;
    EXPECT_NE(o.err.find(message), std::string::npos) << args << ": " << o.err;
    EXPECT_TRUE(o.out.empty()) << args << ": " << o.out;
  }
}

TEST(DriveCli, HelpListsEveryFlagAndCommand) {
  const Output drive = Tovarin("drive --help");
  EXPECT_EQ(drive.code, 0);
  for (const char* f :
       {"--script", "--store", "--clock", "--size", "--level-file", "--lang", "--seed", "wait S",
        "until PANEL S", "tap NAME", "tap-at X Y", "drag DX", "bot greedy|idle|off", "key back",
        "clock +DURATION", "clock ISO-8601", "shot FILE", "expect PANEL"})
    EXPECT_NE(drive.out.find(f), std::string::npos) << "drive --help lacks " << f;
  const Output shot = Tovarin("screenshot --help");
  for (const char* f : {"--screen", "--lang", "--level", "--at", "--out", "home, hud, win"})
    EXPECT_NE(shot.out.find(f), std::string::npos) << "screenshot --help lacks " << f;
  EXPECT_NE(Tovarin("--help").out.find("drive"), std::string::npos);
}

}  // namespace
}  // namespace tov::cli
