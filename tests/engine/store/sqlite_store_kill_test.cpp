#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

using tov::testing::TempFolder;

constexpr int kRuns = 40;

// The writer: counts up from the stored value; a value goes down the pipe
// only after SetInt has returned, which is the moment the game would rely on.
[[noreturn]] void WriterProcess(const std::string& path, int ackFd) {
  auto store = SqliteStore::Open(path);
  if (!store) _exit(3);
  int32_t value = store->GetInt("counter", 0);
  while (true) {
    ++value;
    store->SetInt("counter", value);
    store->SetString("counterText", std::to_string(value));
    if (store->FailedWrites() != 0) _exit(4);
    if (write(ackFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(5);
  }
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

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

TEST(SqliteStoreDurability, WriterKilledAtRandomMomentsKeepsEveryAcknowledgedWrite) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  int32_t lastAck = 0;
  int killedMidWrite = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      WriterProcess(path, pipeFds[1]);
    }
    close(pipeFds[1]);

    // Some kills land while the file is being opened or created, most during writes.
    int acksBeforeKill = std::uniform_int_distribution<int>(0, 40)(rng);
    int32_t ack = 0;
    for (int i = 0; i < acksBeforeKill && ReadAck(pipeFds[0], ack); ++i) lastAck = ack;
    usleep(std::uniform_int_distribution<useconds_t>(0, 2000)(rng));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    while (ReadAck(pipeFds[0], ack)) lastAck = ack;
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    ASSERT_EQ(IntegrityCheck(path), "ok");
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    int32_t stored = store->GetInt("counter", 0);
    // Every acknowledged write is there; at most the one in flight went further.
    EXPECT_GE(stored, lastAck);
    EXPECT_LE(stored, lastAck + 1);
    if (stored == lastAck + 1) ++killedMidWrite;
    lastAck = stored;
  }
  EXPECT_GT(lastAck, kRuns) << "the writer barely wrote anything";
  RecordProperty("FinalCounter", lastAck);
  RecordProperty("KilledAfterCommitBeforeAck", killedMidWrite);
}

}  // namespace
}  // namespace tov
