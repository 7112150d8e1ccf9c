// SIGKILL at random moments of `tovarin drive` while it plays levels, buys
// the ad removal and collects a rewarded advertisement's coins: after every
// kill the store opens, SQLite's integrity check passes, and everything a
// printed line acknowledged (coins, unlocked level, the purchase) is still
// stored. TOVARIN_KILLS sets the kills per case (scripts/kill_test.sh runs 100).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/tovarin_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int KillsPerCase() {
  const char* v = std::getenv("TOVARIN_KILLS");
  return v ? std::max(1, std::atoi(v)) : 5;
}

struct DriveRun {
  std::string out;                  // the complete lines printed before the end
  std::vector<double> lineSeconds;  // when each line arrived
  bool killed = false;
  double seconds = 0;
};

// Runs the drive and sends SIGKILL `delay` seconds after its `afterLines`-th
// line arrived (after its start for 0), unless it ended before. Counting
// lines rather than time puts the kill in the chosen command however busy
// the machine is.
DriveRun Drive(const fs::path& script, const fs::path& store, size_t afterLines, double delay) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return {};
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFd[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(pipeFd[0]);
    execl(TOVARIN_EXE, "tovarin", "drive", "--script", script.c_str(), "--store", store.c_str(),
          "--clock", "2026-12-24T18:30:00", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFd[1]);
  DriveRun run;
  std::string buffer;
  const auto wait =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
  auto deadline = afterLines == 0 ? start + wait : Clock::time_point::max();
  int status = 0;
  bool ended = false;
  for (;;) {
    if (!ended && !run.killed && Clock::now() >= deadline) {
      run.killed = true;
      kill(pid, SIGKILL);
    }
    pollfd p{pipeFd[0], POLLIN, 0};
    const timespec tick{0, 200000};  // 0.2 ms: commands that write the store take a few
    if (ppoll(&p, 1, &tick, nullptr) > 0) {
      char chunk[4096];
      const ssize_t n = read(pipeFd[0], chunk, sizeof chunk);
      if (n <= 0) break;  // the end: the child exited or was killed
      buffer.append(chunk, static_cast<size_t>(n));
      const double now = std::chrono::duration<double>(Clock::now() - start).count();
      for (ssize_t i = 0; i < n; ++i)
        if (chunk[i] == '\n') {
          run.lineSeconds.push_back(now);
          if (run.lineSeconds.size() == afterLines) deadline = Clock::now() + wait;
        }
    }
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
  }
  close(pipeFd[0]);
  if (!ended) waitpid(pid, &status, 0);
  run.killed = run.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.out = buffer.substr(0, buffer.rfind('\n') + 1);  // a half-written line acknowledges nothing
  return run;
}

std::map<std::string, std::string> StoredValues(const fs::path& store, int& code) {
  const tov::cli::Output o = tov::cli::Tovarin("prefs list --store " + tov::cli::Quote(store));
  code = o.code;
  std::map<std::string, std::string> values;
  std::istringstream in(o.out);
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a != std::string::npos && b != std::string::npos)
      values[line.substr(0, a)] = line.substr(b + 1);
  }
  return values;
}

std::string IntegrityCheck(const fs::path& store) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return answer;
}

int IntOr(const std::map<std::string, std::string>& values, const std::string& key, int fallback) {
  const auto it = values.find(key);
  return it == values.end() ? fallback : std::atoi(it->second.c_str());
}

struct Case {
  const char* name;
  const char* script;
  int freshStoreEvery;  // runs that share one store
  size_t focusLine;     // half the kills land in this line's command (0-based)
};

const Case kCases[] = {
    {"play",
     "bot greedy\nuntil Home 20\ntap-at 540 1100\nuntil ResultPanel 120\nwait 1.5\n"
     "tap NextButton\nuntil Home 20\ntap-at 540 1100\nuntil ResultPanel 120\nwait 1.5\n"
     "tap NextButton\nuntil Home 20\n",
     10, 4},
    {"purchase",
     "until Home 20\nwait 1\ntap NoAdsButton\nuntil PurchasePanel 3\ntap BuyButton\n"
     "until MessagePanel 5\nwait 0.5\n",
     1, 4},
    {"reward",
     "bot greedy\nuntil Home 20\ntap-at 540 1100\nuntil ResultPanel 120\nwait 1.5\n"
     "tap DoubleButton\nuntil AdCardPanel 3\nwait 5.5\n"
     "tap Canvas/Panels/AdCardPanel/CloseButton\nwait 0.5\nexpect ResultPanel\n",
     1, 7},
};

TEST(KillDuringPlay, NoAcknowledgedProgressIsLostAndTheStoreStaysWhole) {
  const int kills = KillsPerCase();
  std::mt19937 random(20261225);
  for (const Case& c : kCases) {
    const fs::path dir = tov::cli::Scratch();
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << c.script;
    // A whole run first: how many lines the script prints and how long its
    // commands take, to spread the kills over them.
    const DriveRun whole = Drive(script, dir / "whole.sqlite3", 0, 120.0);
    ASSERT_FALSE(whole.killed);
    ASSERT_GT(whole.lineSeconds.size(), c.focusLine);
    // How long the command after each line took (the first: the start).
    std::vector<double> took(whole.lineSeconds.size());
    for (size_t i = 0; i < took.size(); ++i)
      took[i] = whole.lineSeconds[i] - (i == 0 ? 0.0 : whole.lineSeconds[i - 1]);
    // Half the kills in any command (or while the game starts), half in the
    // focus command (the win, the purchase, the reward), at a moment spread
    // over the time it took in the whole run.
    std::uniform_int_distribution<size_t> anyLine(0, whole.lineSeconds.size() - 1);
    int delivered = 0, runs = 0, acknowledgedLines = 0, duringFocus = 0, afterFocus = 0;
    fs::path store;
    while (delivered < kills && runs < kills * 10) {
      if (runs % c.freshStoreEvery == 0) {
        const fs::path folder = dir / ("store-" + std::to_string(runs));
        fs::create_directories(folder);
        store = folder / "prefs.sqlite3";
      }
      ++runs;
      const size_t after = runs % 2 ? anyLine(random) : c.focusLine;
      const double gap = std::uniform_real_distribution<double>(0.0, took[after] * 1.2)(random);
      const DriveRun run = Drive(script, store, after, gap);
      delivered += run.killed;
      if (run.killed && run.lineSeconds.size() == c.focusLine) ++duringFocus;
      if (run.killed && run.lineSeconds.size() > c.focusLine) ++afterFocus;
      // What the last complete line acknowledged.
      int coins = 0, level = 1;
      bool bought = false;
      std::istringstream lines(run.out);
      for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << c.name << ": " << line;
        coins = j["coins"];
        level = j["level"];
        bought = bought || (j["command"] == "tap BuyButton" && j.contains("ok"));
        ++acknowledgedLines;
      }
      const std::string where = std::string(c.name) + " run " + std::to_string(runs) +
                                (run.killed ? " (killed)" : " (ended)") + ": ";
      if (!fs::exists(store)) {  // killed before the store was made
        EXPECT_TRUE(run.out.empty()) << where << run.out;
        continue;
      }
      int code = 0;
      const auto values = StoredValues(store, code);
      ASSERT_EQ(code, 0) << where << "the store does not open";
      ASSERT_EQ(IntegrityCheck(store), "ok") << where;
      EXPECT_GE(IntOr(values, "Coin", 0), coins) << where << run.out;
      EXPECT_GE(IntOr(values, "TotalUnlockedLevel_Mode0", 1), level) << where << run.out;
      if (bought) {
        EXPECT_EQ(IntOr(values, "UserIAP", 0), 1) << where << run.out;
      }
      for (const auto& e : fs::directory_iterator(store.parent_path())) {
        const std::string name = e.path().filename().string();
        // The reminders' schedule lives beside the store; it is replaced by
        // renaming a finished temporary file, so a kill never leaves half of it.
        if (name == "notifications.json") {
          std::ifstream in(e.path());
          EXPECT_FALSE(nlohmann::json::parse(in, nullptr, false).is_discarded())
              << where << "the notification schedule is not whole";
          continue;
        }
        if (name == "notifications.json.tmp") continue;
        EXPECT_TRUE(name.rfind("prefs.sqlite3", 0) == 0 &&
                    name.find("corrupt") == std::string::npos)
            << where << "unexpected file " << name;
      }
    }
    EXPECT_EQ(delivered, kills) << c.name;
    std::printf(
        "kills %s: %d delivered in %d runs (%d while line %zu's command ran, %d after it), "
        "%d acknowledged lines checked, whole run %.2f s\n",
        c.name, delivered, runs, duringFocus, c.focusLine + 1, afterFocus, acknowledgedLines,
        whole.seconds);
    fs::remove_all(dir);
  }
}

}  // namespace
