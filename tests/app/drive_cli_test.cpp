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

// Returns the path so that a test can quote it into a command line. An existing file of that name
// is replaced, and the temporary stream closes at the end of its statement, so the text is on disk
// before the program starts.
std::filesystem::path WriteScript(const std::filesystem::path& dir, const std::string& name,
                                  const std::string& text) {
  const auto path = dir / name;
  std::ofstream(path) << text;
  return path;
}

// Parses stdout with one object per line, in the order of the script's commands. A line that is
// not JSON throws, which fails the calling test.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// A short level: one gate pair that adds five heroes whichever way the crowd
// goes, a closing group of two enemies, the finish. About 9 s of play.
constexpr const char* kShortLevel = R"({"name": "Level",
 "components": [{"type": "TangloLevelMap", "fields": {"hintType": "NoHint", "finishStr": "Done"}}],
 "children": [{"name": "Template", "active": false, "children": [
  {"name": "Dynamic", "children": [
   {"prefab": "Crowd", "name": "Crowd", "components": [{"type": "PlayerController", "fields": {
     "listCharacters": ["Container/Member 0"], "finishCollider": "/Level/Template/Static/Finish"}}]},
   {"prefab": "GatePair", "name": "Gate 1", "transform": {"position": [0, 0, 12]},
    "components": [{"type": "Gate", "fields": {"isFirst": true}}],
    "overrides": {
     "Left": {"transform": {"position": [-1.5, 0, 0]},
              "components": [{"type": "GateOption", "fields": {"op": "add", "value": 5}}]},
     "Right": {"transform": {"position": [1.5, 0, 0]},
               "components": [{"type": "GateOption", "fields": {"op": "add", "value": 5}}]}}},
   {"prefab": "EnemyGroup", "name": "Enemies 1", "transform": {"position": [0, 0, 24]},
    "components": [{"type": "EnemyPoint", "fields": {"listEnemy": ["Enemy 1", "Enemy 2"],
                                                     "isEnd": true}}],
    "children": [{"prefab": "Enemy", "name": "Enemy 1", "transform": {"position": [-0.5, 0, 5]}},
                 {"prefab": "Enemy", "name": "Enemy 2", "transform": {"position": [0.5, 0, 5]}}]}]},
  {"name": "Static", "children": [
   {"prefab": "TrackSegment", "name": "Track 1", "transform": {"position": [0, 0, -10]}},
   {"prefab": "TrackSegment", "name": "Track 2", "transform": {"position": [0, 0, 0]}},
   {"prefab": "TrackSegment", "name": "Track 3", "transform": {"position": [0, 0, 10]}},
   {"prefab": "TrackSegment", "name": "Track 4", "transform": {"position": [0, 0, 20]}},
   {"prefab": "TrackSegment", "name": "Track 5", "transform": {"position": [0, 0, 30]}},
   {"prefab": "TrackSegment", "name": "Track 6", "transform": {"position": [0, 0, 40]}},
   {"prefab": "FinishArea", "name": "Finish", "transform": {"position": [0, 0, 40]}}]}]}]})";

// Collects mistakes in flags, in script files and in combinations of options. Each must end with
// code 2, one line on stderr and nothing on stdout.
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
      {"drive --script " + Quote(ok) + " --store ''",
       "tovarin drive: option --store needs a value (PATH)"},
      {"screenshot --screen nope --out x.png",
       "tovarin screenshot: unknown screen 'nope' (known: loading, home, hud, win, fail, lives, "
       "rank, message"},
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
    // Searches anywhere in the message, not just at its start, because the case for the bare tap
    // lists only the part that follows the script's path.
    EXPECT_NE(o.err.find(message), std::string::npos) << args << ": " << o.err;
    // The typo script has a valid command before its mistake. Empty output shows that the whole
    // script is checked before the first command runs.
    EXPECT_TRUE(o.out.empty()) << args << ": " << o.out;
  }
}

TEST(DriveCli, HelpListsEveryFlagAndCommand) {
  const Output drive = Tovarin("drive --help");
  EXPECT_EQ(drive.code, 0);
  // The script commands are listed with their arguments, so the help must also keep their
  // spelling, such as "bot greedy|idle|off".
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

// Drives a full game on the short level with an empty store: wait for the home screen, start the
// run with a tap, let the greedy bot play, and compare the coins on the win screen with those in
// the store.
TEST(DriveCli, AScriptPlaysALevelFromTheLoaderToTheCoinsInTheStore) {
  const auto dir = Scratch();
  // The space in the file name also puts the quoting of --level-file to work.
  const auto level = WriteScript(dir, "short level.json", kShortLevel);
  const auto store = dir / "prefs.sqlite3";
  const auto script = WriteScript(dir, "win.txt",
                                  "# the first level, from the loader to the win screen\n"
                                  "expect none\n"
                                  "until Home 20\n"
                                  "bot greedy\n"
                                  "tap-at 540 1100\n"
                                  "until GameUI 1\n"
                                  "until ResultPanel 60\n"
                                  "expect ResultPanel\n");
  const Output o = Tovarin("drive --script " + Quote(script) + " --level-file " + Quote(level) +
                           " --store " + Quote(store));
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  const std::vector<nlohmann::json> lines = JsonLines(o.out);
  // The script has eight lines, one of them a comment, so seven results are expected. Index 1 is
  // the wait for Home, 4 the wait for GameUI and 6 the final expect.
  ASSERT_EQ(lines.size(), 7u) << o.out;
  // The default false turns a line without "ok" into a failed check that prints the line.
  for (const auto& l : lines) EXPECT_EQ(l.value("ok", false), true) << l.dump();
  EXPECT_EQ(lines[0]["top"], "none") << "the loader comes first";
  EXPECT_EQ(lines[1]["top"], "Home");
  EXPECT_EQ(lines[1]["level"], 1);
  EXPECT_EQ(lines[1]["coins"], 0);
  EXPECT_EQ(lines[4]["top"], "GameUI") << "the tap on the empty track started the run";
  const auto& win = lines.back();
  EXPECT_EQ(win["level"], 2) << "the win unlocked the next level";
  const int coins = win["coins"].get<int>();
  EXPECT_GT(coins, 0);
  // Index 4 is the moment GameUI was on top. With about 9 s of play, a gap of more than 5 s rules
  // out a result panel that appeared without a run.
  EXPECT_GT(win["t"].get<double>(), lines[4]["t"].get<double>() + 5.0) << "the level was played";
  // What the drive reported is what the game stored.
  EXPECT_EQ(Tovarin("prefs get Coin --store " + Quote(store)).out, std::to_string(coins) + "\n");
}

// Covers a tap on an unknown button, a wait that runs out and an unusable store. In both scripts a
// further wait follows the failing command, to show that nothing runs after it.
TEST(DriveCli, TheFirstFailedCommandEndsTheDriveWithWhatWentWrong) {
  const auto dir = Scratch();
  const auto noButton = WriteScript(dir, "tap.txt", "until Home 20\ntap Nowhere\nwait 1\n");
  const Output tap = Tovarin("drive --script " + Quote(noButton));
  EXPECT_EQ(tap.code, 1);
  const std::vector<nlohmann::json> tapLines = JsonLines(tap.out);
  // Three commands but two results: the successful wait for Home and the failed tap. The last wait
  // leaves no line.
  ASSERT_EQ(tapLines.size(), 2u) << tap.out;
  const std::string error = tapLines[1].value("error", "");
  EXPECT_EQ(error.rfind("no visible button 'Nowhere'; visible buttons: ", 0), 0u) << error;
  EXPECT_NE(error.find("PlayButton"), std::string::npos) << error;
  // A failed command is told apart by its "error" key; "ok" is left out and not set to false.
  EXPECT_FALSE(tapLines[1].contains("ok"));

  const auto late = WriteScript(dir, "until.txt", "until Home 20\nuntil ResultPanel 1.5\nwait 1\n");
  const Output until = Tovarin("drive --script " + Quote(late));
  EXPECT_EQ(until.code, 1);
  const std::vector<nlohmann::json> untilLines = JsonLines(until.out);
  ASSERT_EQ(untilLines.size(), 2u) << until.out;
  EXPECT_EQ(untilLines[1]["error"], "ResultPanel is not on top after 1.5 s (the top is Home)");
  // The two times differ by the limit of 1.5 s to within 1e-9, which wall-clock time could not
  // meet, so the limit must be counted in game time.
  EXPECT_NEAR(untilLines[1]["t"].get<double>() - untilLines[0]["t"].get<double>(), 1.5, 1e-9);

  // A store that cannot keep what the game writes stops the drive before it starts.
  const Output folder = Tovarin("drive --script " + Quote(late) + " --store " + Quote(dir));
  EXPECT_EQ(folder.code, 1);
  // Without a single result line, not even the first command of the script can have run.
  EXPECT_TRUE(folder.out.empty()) << folder.out;
  EXPECT_NE(folder.err.find("tovarin drive: cannot use the store: "), std::string::npos)
      << folder.err;
}

// Starts with no lives and a last death 30 s before the chosen clock, then compares a short wait
// with a jump of the clock. Waiting 10 s must leave 0 lives; 3 hours must bring all 5.
TEST(DriveCli, TimeAwayFromTheGameRefillsTheLives) {
  const auto dir = Scratch();
  const auto store = dir / "prefs.sqlite3";
  // Both values are stored before the drive starts, so the game loads them as if they came from an
  // earlier session.
  ASSERT_EQ(Tovarin("prefs set Heart 0 --type int --store " + Quote(store)).code, 0);
  ASSERT_EQ(Tovarin("prefs set LastDieTime '2026-12-24 18:00:00' --store " + Quote(store)).code, 0);
  const auto script = WriteScript(dir, "lives.txt",
                                  "until Home 20\n"
                                  "tap PlayButton\n"
                                  "until HeartPanel 1\n"
                                  "wait 10\n"
                                  "clock +3h\n");
  // Fixing the clock ties the 30 s since the last death to the script and not to the date of the
  // machine running the test.
  const Output o = Tovarin("drive --script " + Quote(script) + " --store " + Quote(store) +
                           " --clock 2026-12-24T18:00:30");
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  const std::vector<nlohmann::json> lines = JsonLines(o.out);
  // One result for each of the five commands: index 3 is the ten-second wait and 4 the clock jump.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1]["top"], "HeartPanel") << "no life left: the play button offers lives";
  EXPECT_EQ(lines[3]["hearts"], 0) << "ten seconds bring no life";
  EXPECT_EQ(lines[4]["hearts"], 5) << "three hours away bring them all";
  // The clock moves by three hours while t stands still, so the lives have to come from the
  // calendar time and not from time played.
  EXPECT_EQ(lines[4]["t"], lines[3]["t"]) << "the time away is no game time";
}

// Width and height from a PNG file's header; (0, 0) when it is not a PNG.
std::pair<int, int> PngSize(const std::filesystem::path& path) {
  const std::string bytes = ReadAll(path);
  // A PNG begins with an 8-byte signature, whose bytes 1 to 3 spell "PNG", then a 4-byte length
  // and a 4-byte chunk type. Width follows at 16 and height at 20, so 24 bytes are the least that
  // can be read.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  const auto word = [&](size_t at) {
    int v = 0;
    // Big-endian: 00 00 01 E0 gives 1 * 256 + 224 = 480. The cast matters where char is signed,
    // since E0 would otherwise count as -32.
    for (size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

// Takes one picture from a script and one through the screenshot command, each at its own size,
// and reads the size back from the file. A shot into a folder that does not exist must then fail
// and name its path.
TEST(DriveCli, ShotsAndScreensArePicturesOfTheAskedSize) {
  const auto dir = Scratch();
  // The path has a space and no quotes, so shot has to take the rest of the line as the file name.
  const auto script = WriteScript(dir, "shot.txt",
                                  "until Home 20\nshot " + (dir / "home shot.png").string() + "\n");
  const Output drive = Tovarin("drive --script " + Quote(script) + " --size 270x480", true);
  ASSERT_EQ(drive.code, 0) << drive.out << drive.err;
  // Matches --size exactly, so the picture is neither scaled nor cropped to some default window.
  EXPECT_EQ(PngSize(dir / "home shot.png"), std::make_pair(270, 480));

  const Output screen =
      Tovarin("screenshot --screen message --lang en --size 300x600 --out " + Quote(dir / "m.png"),
              true);
  ASSERT_EQ(screen.code, 0) << screen.err;
  EXPECT_EQ(PngSize(dir / "m.png"), std::make_pair(300, 600));
  EXPECT_NE(screen.out.find("the message screen"), std::string::npos) << screen.out;

  // The short wait succeeds and gives the first result line; the failed shot gives the second,
  // with the path in its error.
  const auto cannot = WriteScript(dir, "bad shot.txt",
                                  "wait 0.1\nshot " + (dir / "no/such/dir/x.png").string() + "\n");
  const Output bad = Tovarin("drive --script " + Quote(cannot) + " --size 64x64", true);
  EXPECT_EQ(bad.code, 1);
  const std::vector<nlohmann::json> lines = JsonLines(bad.out);
  ASSERT_EQ(lines.size(), 2u) << bad.out;
  EXPECT_NE(lines[1].value("error", "").find("no/such/dir/x.png"), std::string::npos)
      << lines[1].dump();
}

}  // namespace
}  // namespace tov::cli
