// A game that dies leaves a short report, and the next start takes it once,
// with no home folder or user name in it.
#include "engine/core/crash_report.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

namespace tov {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHome = "/home/tester-quill";
constexpr const char* kUser = "tester-quill";

// Gives each test its own temporary folder and a made-up HOME and USER, so a report can be
// searched for exactly those names. The old values come back in TearDown.
class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("tovarin-crash-" + std::to_string(std::random_device()()));
    fs::create_directories(folder_);
    // Only variables that were set are saved. A name missing from saved_ is therefore unset again
    // afterwards, not set to an empty string.
    for (const char* name : {"HOME", "USER"})
      if (const char* v = std::getenv(name)) saved_[name] = v;
    setenv("HOME", kHome, 1);
    setenv("USER", kUser, 1);
  }
  void TearDown() override {
    for (const char* name : {"HOME", "USER"}) {
      if (saved_.count(name))
        setenv(name, saved_[name].c_str(), 1);
      else
        unsetenv(name);
    }
    fs::remove_all(folder_);
  }

  // Runs `crash` in a child with the handlers installed; returns its wait status.
  int CrashInChild(const std::function<void()>& crash) {
    // The handlers and the crash stay in the forked child. The report reaches the test through the
    // folder on disk, which both processes see.
    const pid_t pid = fork();
    if (pid == 0) {
      CrashReport::Install(folder_, "9.8.7");
      CrashReport::SetLevel("Mode0/12");
      CrashReport::NoteLogLine("store opened at " + std::string(kHome) +
                               "/.local/share/tovarin/prefs.sqlite3");
      CrashReport::NoteLogLine(std::string("signed in as ") + kUser);
      // Nothing above may catch it (the child carries the test program's frames).
      const auto uncaught = [&]() noexcept { crash(); };
      // An exception that leaves a noexcept function calls std::terminate, so it cannot unwind
      // into the test framework's catch blocks copied by fork.
      uncaught();
      _exit(0);  // not reached
    }
    int status = 0;
    // Waits for the child to end, so the report is no longer being written when the test reads it.
    waitpid(pid, &status, 0);
    return status;
  }

  fs::path folder_;
  std::map<std::string, std::string> saved_;
};

TEST_F(CrashReportTest, AFatalSignalWritesAReportThatTheNextStartTakesOnce) {
  const int status = CrashInChild([] { std::raise(SIGSEGV); });
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child dies of its signal, as without the handler";
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  ASSERT_TRUE(fs::exists(folder_ / CrashReport::kFileName));

  // The test process plays the part of the next start.
  const auto report = CrashReport::TakeLeftReport(folder_);
  ASSERT_TRUE(report.has_value());
  for (const char* part :
       {"Tovarin crash report", "version: 9.8.7", "reason: signal SIGSEGV", "level: Mode0/12",
        "backtrace:\n", "last log lines:\n", "store opened at ~/.local/share/tovarin/prefs.sqlite3",
        "signed in as <user>"})
    EXPECT_NE(report->find(part), std::string::npos) << part << "\n" << *report;
  // The log lines noted in the child contained both names, so their absence shows that they were
  // replaced.
  EXPECT_EQ(report->find(kHome), std::string::npos) << *report;
  EXPECT_EQ(report->find(kUser), std::string::npos) << *report;
  // The backtrace has frames: lines of "module(symbol+offset)[address]".
  EXPECT_NE(report->find(")[0x"), std::string::npos) << *report;

  // Kept as the seen report, and told only once.
  EXPECT_FALSE(fs::exists(folder_ / CrashReport::kFileName));
  EXPECT_TRUE(fs::exists(folder_ / CrashReport::kSeenFileName));
  // Taking the report moved it to the seen name, so a second call finds nothing to hand out.
  EXPECT_FALSE(CrashReport::TakeLeftReport(folder_).has_value());
}

TEST_F(CrashReportTest, AnUncaughtExceptionIsReportedWithItsMessage) {
  const int status = CrashInChild(
      [] { throw std::runtime_error(std::string("cannot read ") + kHome + "/levels/x.json"); });
  ASSERT_TRUE(WIFSIGNALED(status));
  // std::terminate ends in abort, which raises SIGABRT. That signal must not add a second reason
  // to the report that already names the exception, as the last check confirms.
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  const auto report = CrashReport::TakeLeftReport(folder_);
  ASSERT_TRUE(report.has_value());
  EXPECT_NE(report->find("reason: uncaught exception: cannot read ~/levels/x.json\n"),
            std::string::npos)
      << *report;
  EXPECT_EQ(report->find("reason: signal"), std::string::npos) << "one report, not two";
}

TEST_F(CrashReportTest, NoReportNoNotice) {
  EXPECT_FALSE(CrashReport::TakeLeftReport(folder_).has_value());
  // A folder that does not exist counts as no report and is not an error.
  EXPECT_FALSE(CrashReport::TakeLeftReport(folder_ / "missing").has_value());
}

TEST(CrashReportText, AnonymizeRemovesTheHomeFolderAndTheUserName) {
  const char* home = std::getenv("HOME");
  // Copied before setenv, which may invalidate the pointer from getenv.
  const std::string saved = home ? home : "";
  // The trailing slash is deliberate: the folder must be matched without it, so that the bare path
  // also becomes ~ and the slash before .local is kept.
  setenv("HOME", "/home/ann-lee/", 1);
  EXPECT_EQ(CrashReport::Anonymize("/home/ann-lee/.local/share/tovarin and /home/ann-lee"),
            "~/.local/share/tovarin and ~");
  if (home)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
}  // namespace tov
