// The game window's start after a crash: the report the crash left is
// named once on stderr and kept without the player's home folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/tovarin_run.h"

namespace {

using tov::cli::Output;
using tov::cli::Quote;
using tov::cli::ReadAll;
using tov::cli::Scratch;
using tov::cli::Tovarin;

// Plants a report, then starts the game twice with the same arguments. The first start must
// announce the report, rename it and strip the user from it; the second must stay silent although
// the renamed file is still there.
TEST(CrashReportCli, TheNextStartTellsOfTheReportOnceAndKeepsItAnonymous) {
  const auto dir = Scratch();
  std::ofstream(dir / "crash-report.txt")
      << "Tovarin crash report\nreason: signal SIGSEGV (invalid memory access)\n"
         "last log lines:\n[info] store /home/tester-quill/.local/share/tovarin/prefs.sqlite3\n";
  // The store lies in the folder of the planted report, which is how the game comes to find that
  // report.
  const std::string run = "play --mute --frames 3 --store " + Quote(dir / "prefs.sqlite3");
  // HOME and USER match the path and name in the planted text, so the program can recognise what
  // to replace.
  const std::string env = "SDL_VIDEODRIVER=offscreen HOME=/home/tester-quill USER=tester-quill";

  const Output first = Tovarin(run, true, env);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.err.find("tovarin play: the game stopped unexpectedly last time; its report is " +
                           (dir / "crash-report-last.txt").string()),
            std::string::npos)
      << first.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "crash-report.txt"));
  const std::string kept = ReadAll(dir / "crash-report-last.txt");
  // The home folder is shortened to ~ and the rest of the path survives, so the line remains
  // useful.
  EXPECT_NE(kept.find("store ~/.local/share/tovarin/prefs.sqlite3"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("tester-quill"), std::string::npos) << kept;

  const Output second = Tovarin(run, true, env);
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.err.find("stopped unexpectedly"), std::string::npos) << second.err;
}

}  // namespace
