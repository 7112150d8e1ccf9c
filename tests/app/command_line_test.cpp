// How every command reads its flags: one parser, one form of error
// ("tovarin <command>: <message>", exit code 2), and the cases a user trips on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/tovarin_run.h"

namespace {

using tov::cli::Lines;
using tov::cli::Output;
using tov::cli::Quote;
using tov::cli::Scratch;
using tov::cli::Tovarin;

TEST(CommandLine, BadFlagsAreRefusedByNameWithExitCodeTwo) {
  const auto dir = Scratch();
  std::filesystem::create_directories(dir / "empty");
  const std::string folder = Quote(dir);
  const std::string empty = Quote(dir / "empty");
  const std::pair<std::string, std::string> cases[] = {
      // A negative number is a value, and the range check names it.
      {"screenshot --level Mode0/1 --seed -1 --out x.png",
       "tovarin screenshot: --seed must be 0 or more"},
      {"sim --level Mode0/1 --seed=-1", "tovarin sim: --seed must be 0 or more"},
      {"drive --script x.txt --seed -7", "tovarin drive: --seed must be 0 or more"},
      {"analytics tail --lines -3", "tovarin analytics: --lines must be a whole number"},
      // A stray comma in a list.
      {"autoplay --levels Mode0:1-2,", "tovarin autoplay: option --levels: empty item in"},
      {"autoplay --levels Mode0:1,,Mode1:2", "tovarin autoplay: option --levels: empty item in"},
      {"sim --level Mode0/1 --steer 1:20,", "tovarin sim: option --steer: empty item in '1:20,'"},
      {"sweep --families ,Mode0", "tovarin sweep: option --families: empty item in"},
      // A flag given twice is refused, not last-wins.
      {"sim --level Mode0/1 --level Mode0/2",
       "tovarin sim: option --level is given more than once"},
      {"play --mute --mute", "tovarin play: option --mute is given more than once"},
      {"autoplay --levels Mode0:1 --seed 1 --seed=2",
       "tovarin autoplay: option --seed is given more than once"},
      // Missing, empty and forgotten values.
      {"sim --level-file ''",
       "tovarin sim: option --level-file needs a value (PATH), got an empty"},
      {"play --level-file ''", "tovarin play: option --level-file needs a value (PATH), got an"},
      {"sim --level Mode0/1 --seed", "tovarin sim: option --seed needs a value (N)"},
      {"sim --level Mode0/1 --seed=", "tovarin sim: option --seed needs a value (N)"},
      {"sim --level-file --seed 3", "tovarin sim: option --level-file needs a value (PATH) before"},
      {"play --mute=1", "tovarin play: option --mute takes no value"},
      {"sim --level Mode0/1 -x", "tovarin sim: unknown option -x"},
      {"content check --fast=2", "tovarin content: unknown option --fast"},
      // Level numbers of play: both forms, checked before any window opens.
      {"play --level Mode0/0", "tovarin play: level number '0' of Mode0 is not in 1..275"},
      {"play --level 276", "tovarin play: level number '276' of Mode0 is not in 1..275"},
      {"play --level Mode9/3", "tovarin play: unknown level family 'Mode9'"},
      {"play --level Mode0/3 --level-file x.json", "tovarin play: --level and --level-file both"},
      // Folders and files in the wrong place.
      {"levels check " + empty, "tovarin levels: no level files in"},
      {"sim --level-file " + folder,
       "tovarin sim: --level-file: '" + dir.string() + "' is a folder"},
      {"play --level-file " + folder, "tovarin play: --level-file: '" + dir.string() + "' is a"},
      {"screenshot --level-file " + folder + " --out x.png",
       "tovarin screenshot: --level-file: '" + dir.string() + "' is a folder"},
      {"drive --script x.txt --level-file " + folder, "tovarin drive: --level-file: '"},
      {"sim --level-file " + Quote(dir / "none.json"), "tovarin sim: --level-file: no such file"},
  };
  for (const auto& [args, message] : cases) {
    const Output o = Tovarin(args);
    EXPECT_EQ(o.code, 2) << args;
    EXPECT_EQ(Lines(o.err), 1) << args << ": " << o.err;
    EXPECT_EQ(o.err.rfind(message, 0), 0u) << args << ": " << o.err;
    EXPECT_TRUE(o.out.empty()) << args << ": " << o.out;
  }
}

TEST(CommandLine, ValuesThatLookLikeFlagsOrNumbersAreAccepted) {
  const auto dir = Scratch();
  const std::string store = Quote(dir / "store.sqlite3");
  // A negative number as a positional value and as "--name=value".
  ASSERT_EQ(Tovarin("prefs set Coin -5 --type int --store " + store).code, 0);
  ASSERT_EQ(Tovarin("prefs set Speed --type=float -2.5 --store=" + store).code, 0);
  const Output coin = Tovarin("prefs get Coin --store " + store);
  EXPECT_EQ(coin.out, "-5\n") << coin.err;
  EXPECT_EQ(Tovarin("prefs get Speed --store " + store).out, "-2.5\n");
  // "--" ends the flags: what follows is positional even when it starts with dashes.
  ASSERT_EQ(Tovarin("prefs set --store " + store + " -- --odd-key -1").code, 0);
  EXPECT_EQ(Tovarin("prefs get --store " + store + " -- --odd-key").out, "-1\n");
  // -h is --help.
  const Output help = Tovarin("sim -h");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--level-file"), std::string::npos);
}

TEST(CommandLine, PlayTakesALevelInBothFormsAndRefusesToRunWithoutADisplay) {
  // The window opens on SDL's offscreen driver here; three frames are enough
  // to show that the flags were taken and the level was found.
  for (const char* level : {"Mode0/12", "12", "Mode2/5"}) {
    const Output o =
        Tovarin(std::string("play --level ") + level + " --frames 3 --mute --store :memory:", true,
                "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(o.code, 0) << level << ": " << o.err;
    EXPECT_NE(o.out.find("first_frame_monotonic="), std::string::npos) << level;
  }
  // No display and no driver asked for: a clear message instead of a game
  // nobody sees (or a crash).
  const Output o = Tovarin("play --mute --store :memory: --frames 3", true,
                           "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(o.err.rfind("tovarin play: no display to open the game window on", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("xvfb-run -a tovarin play"), std::string::npos) << o.err;
  EXPECT_TRUE(o.out.empty()) << o.out;
  // A display that is named but not there.
  const Output gone = Tovarin("play --mute --store :memory: --frames 3", true,
                              "env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DISPLAY=:93");
  EXPECT_EQ(gone.code, 1) << gone.err;
  EXPECT_NE(gone.err.find("tovarin play: cannot open the game window"), std::string::npos)
      << gone.err;
  EXPECT_NE(gone.err.find("xvfb-run"), std::string::npos) << gone.err;
}

TEST(CommandLine, TheLevelGeneratorReadsItsFlagsTheSameWay) {
  const std::pair<const char*, const char*> cases[] = {
      {"--attempts 0", "tovarin_levelgen: --attempts must be 1 to 100"},
      {"--attempts -2", "tovarin_levelgen: --attempts must be 1 to 100"},
      {"--attempts two", "tovarin_levelgen: option --attempts expects an integer, got 'two'"},
      {"--levels Mode0:1-3,", "tovarin_levelgen: option --levels: empty item in"},
      {"--levels Mode7", "tovarin_levelgen: unknown level family 'Mode7'"},
      {"--quiet --quiet", "tovarin_levelgen: option --quiet is given more than once"},
      {"--content", "tovarin_levelgen: option --content needs a value (DIR)"},
      {"--content ''", "tovarin_levelgen: option --content needs a value (DIR), got an empty"},
      {"--no-prefabs --prefabs-only", "tovarin_levelgen: --no-prefabs and --prefabs-only"},
      {"--fast", "tovarin_levelgen: unknown option --fast"},
      {"extra", "tovarin_levelgen: unexpected argument 'extra'"},
  };
  for (auto [args, message] : cases) {
    const Output o = Tovarin(args, false, "", TOVARIN_LEVELGEN_EXE);
    EXPECT_EQ(o.code, 2) << args;
    EXPECT_EQ(Lines(o.err), 1) << args << ": " << o.err;
    EXPECT_EQ(o.err.rfind(message, 0), 0u) << args << ": " << o.err;
  }
  const Output help = Tovarin("--help", false, "", TOVARIN_LEVELGEN_EXE);
  EXPECT_EQ(help.code, 0);
  for (const char* flag : {"--content", "--levels", "--no-prefabs", "--prefabs-only", "--no-verify",
                           "--attempts", "--quiet"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

}  // namespace
