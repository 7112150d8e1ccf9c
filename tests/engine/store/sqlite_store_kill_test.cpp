#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>

#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

using tov::testing::TempFolder;

constexpr int kRuns = 40;

void Ack(int ackFd, int32_t value) {
  if (write(ackFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(5);
}

// Reads one acknowledged value; false at end of pipe.
bool ReadAck(int fd, int32_t& value) {
  char* out = reinterpret_cast<char*>(&value);
  size_t got = 0;
  while (got < sizeof value) {
    ssize_t n = read(fd, out + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Opened for reading and writing, as the game reopens its store after a
// crash: a writer killed while it created the file can leave a write-ahead
// log without its shared-memory index, which a read-only connection cannot
// rebuild ("cannot open"), while a writing one recovers it.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      result = std::string("cannot check: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// One child process writes through the store and sends a value down a pipe
// only after the write (or batch) has returned, the moment the game would rely
// on it; it is killed with SIGKILL at a random moment, run after run on the
// same file. `check` looks at the reopened store and returns the value it
// holds, which must be the last acknowledged one or the one after it (the
// write committed when the kill came).
using Writer = std::function<void(SqliteStore& store, int ackFd)>;
using Check = std::function<int32_t(SqliteStore& store)>;

void KillWriterAgainAndAgain(const Writer& writer, const Check& check) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  int32_t lastAck = 0;
  int killedAfterCommit = 0;
  int killedBeforeTheFile = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int pipeFds[2], startFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(pipe(startFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      close(startFds[1]);
      char go = 0;
      if (read(startFds[0], &go, 1) != 1) _exit(7);
      auto store = SqliteStore::Open(path);
      if (!store) _exit(3);
      writer(*store, pipeFds[1]);
      _exit(6);
    }
    close(pipeFds[1]);
    close(startFds[0]);

    // The first run is killed before its writer could create the file (as a
    // busy machine may do to any early kill); the others start at once and
    // are killed at random: some while the file is opened, most during writes.
    if (run > 0) {
      ASSERT_EQ(write(startFds[1], "g", 1), 1);
      int acksBeforeKill = std::uniform_int_distribution<int>(0, 40)(rng);
      int32_t ack = 0;
      for (int i = 0; i < acksBeforeKill && ReadAck(pipeFds[0], ack); ++i) lastAck = ack;
      usleep(std::uniform_int_distribution<useconds_t>(0, 2000)(rng));
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    close(startFds[1]);
    int32_t ack = 0;
    while (ReadAck(pipeFds[0], ack)) lastAck = ack;
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    // A kill before the first writer created the file leaves no file: right
    // only while nothing was ever acknowledged.
    if (!std::filesystem::exists(path) && lastAck == 0) {
      ++killedBeforeTheFile;
      continue;
    }
    ASSERT_EQ(IntegrityCheck(path), "ok");
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    const int32_t stored = check(*store);
    EXPECT_GE(stored, lastAck);
    EXPECT_LE(stored, lastAck + 1);
    if (stored == lastAck + 1) ++killedAfterCommit;
    lastAck = stored;
  }
  EXPECT_GE(killedBeforeTheFile, 1) << "the first run is killed before the file exists";
  EXPECT_GT(lastAck, kRuns) << "the writer barely wrote anything";
  ::testing::Test::RecordProperty("FinalValue", lastAck);
  ::testing::Test::RecordProperty("KilledAfterCommitBeforeAck", killedAfterCommit);
  ::testing::Test::RecordProperty("KilledBeforeTheFileExisted", killedBeforeTheFile);
}

TEST(SqliteStoreDurability, WriterKilledAtRandomMomentsKeepsEveryAcknowledgedWrite) {
  KillWriterAgainAndAgain(
      [](SqliteStore& store, int ackFd) {
        int32_t value = store.GetInt("counter", 0);
        // A kill between the two writes leaves the text one behind; the next
        // writer brings it level first, or two such kills in a row would
        // leave it two behind.
        store.SetString("counterText", std::to_string(value));
        while (true) {
          ++value;
          store.SetInt("counter", value);
          store.SetString("counterText", std::to_string(value));
          if (store.FailedWrites() != 0) _exit(4);
          Ack(ackFd, value);
        }
      },
      [](SqliteStore& store) {
        const int32_t counter = store.GetInt("counter", 0);
        // The text trails the number by at most the write in flight.
        const std::string text = store.GetString("counterText", "0");
        EXPECT_TRUE(text == std::to_string(counter) || text == std::to_string(counter - 1))
            << counter << " / " << text;
        return counter;
      });
}

std::string StatsKey(int level) {
  return "Stats_" + std::to_string(level) + "_Mode0";
}

// The keys of a win go in one batch: after any kill the unlocked count, the
// won level's stats and the next level's stats agree.
TEST(SqliteStoreDurability, WinsKilledAtRandomMomentsAreNeverSplit) {
  KillWriterAgainAndAgain(
      [](SqliteStore& store, int ackFd) {
        int32_t unlocked = store.GetInt("TotalUnlockedLevel_Mode0", 1);
        while (true) {
          {
            StoreBatch win(store);
            store.SetInt("TotalUnlockedLevel_Mode0", unlocked + 1);
            store.SetString(StatsKey(unlocked), "31");
            store.SetString(StatsKey(unlocked + 1), "01");
          }
          if (store.FailedWrites() != 0) _exit(4);
          ++unlocked;
          Ack(ackFd, unlocked - 1);
        }
      },
      [](SqliteStore& store) {
        const int32_t unlocked = store.GetInt("TotalUnlockedLevel_Mode0", 1);
        if (unlocked > 1) {
          EXPECT_EQ(store.GetString(StatsKey(unlocked - 1)), "31") << unlocked;
          EXPECT_EQ(store.GetString(StatsKey(unlocked)), "01") << unlocked;
        }
        EXPECT_FALSE(store.HasKey(StatsKey(unlocked + 1))) << unlocked;
        EXPECT_EQ(store.Keys().size(), unlocked > 1 ? static_cast<size_t>(unlocked) + 1 : 0u);
        return unlocked - 1;  // wins recorded
      });
}

}  // namespace
}  // namespace tov
