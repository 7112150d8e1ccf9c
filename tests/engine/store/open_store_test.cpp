/*
 * Checks which store a path leads to: memory for the special path, an SQLite file otherwise, and
 * memory again when the file cannot be used. Opening for reading is held to a stricter rule, with
 * folder snapshots taken before and after to show that nothing was created or changed. The last
 * test checks how the default path is put together from two strings.
 */
#include "engine/store/open_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

using tov::testing::Snapshot;
using tov::testing::TempFolder;
using tov::testing::WriteFile;

TEST(OpenStore, MemoryPathGivesAMemoryStore) {
  auto store = OpenStore(":memory:");
  // The cast tells the implementations apart and gives null for a missing store too, so both
  // mistakes fail here.
  EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
}

TEST(OpenStore, FilePathGivesAFileStoreThatPersists) {
  TempFolder folder;
  std::string path = folder.File("saves/prefs.sqlite3");
  {
    auto store = OpenStore(path);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    // The inner scope closes the store, so the read below must come from the file.
    store->SetString("Language", "vi");
  }
  EXPECT_EQ(OpenStore(path)->GetString("Language", "en"), "vi");
}

TEST(OpenStore, UnusablePathFallsBackToMemoryWithAnError) {
  TempFolder folder;
  // A regular file where a folder should be: nothing can be created below it.
  WriteFile(folder.File("blocker"), "x");
  // Cleared so that the message found below can only come from this test.
  Log::ClearMemory();
  auto store = OpenStore(folder.File("blocker/prefs.sqlite3"));
  ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  store->SetInt("Coin", 3);
  EXPECT_EQ(store->GetInt("Coin"), 3);
  EXPECT_TRUE(Log::Contains("kept in memory only"));
}

TEST(OpenStoreForReading, ReadsEveryCommittedEntryAndLeavesNoTrace) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  // The temporary store is destroyed at the end of this statement, so the file is closed before
  // the snapshot.
  SqliteStore::Open(path)->SetInt("Coin", 3);
  std::string error;
  auto before = Snapshot(folder.Path());
  auto look = OpenStoreForReading(path, error);
  ASSERT_NE(look, nullptr) << error;
  EXPECT_EQ(look->GetInt("Coin"), 3);
  EXPECT_EQ(Snapshot(folder.Path()), before) << "no -wal or -shm file appears";

  // A game killed after a write leaves it in the WAL only.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SqliteStore::Open(path);
    store->SetInt("Coin", 7);
    // The exit code tells the parent whether the write was saved; without that, the read below
    // would prove nothing.
    _exit(store->SaveProblem().empty() ? 0 : 1);  // no close: the WAL is not merged
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  look = OpenStoreForReading(path, error);
  ASSERT_NE(look, nullptr) << error;
  // The main file still holds 3, so a reader that ignored the WAL would answer 3 here.
  EXPECT_EQ(look->GetInt("Coin"), 7);

  const std::string missing = folder.File("new/prefs.sqlite3");
  before = Snapshot(folder.Path());
  // A store that does not exist yet reads as an empty one, not as an error, and its folder is not
  // created.
  look = OpenStoreForReading(missing, error);
  ASSERT_NE(look, nullptr) << error;
  EXPECT_TRUE(look->Keys().empty());
  EXPECT_EQ(Snapshot(folder.Path()), before);

  WriteFile(path, "damaged");
  before = Snapshot(folder.Path());
  // Damage, unlike absence, gives null and a reason, and the file stays as it was.
  EXPECT_EQ(OpenStoreForReading(path, error), nullptr);
  EXPECT_NE(error.find("file is not a database"), std::string::npos) << error;
  EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST(DefaultStorePath, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An unset, empty or relative first string falls back to the home folder. With neither string
  // usable, the result is a bare file name.
  const Case cases[] = {
      {"/data", "/home/p", "/data/tovarin/prefs.sqlite3"},
      {nullptr, "/home/p", "/home/p/.local/share/tovarin/prefs.sqlite3"},
      {"", "/home/p", "/home/p/.local/share/tovarin/prefs.sqlite3"},
      {"relative/dir", "/home/p", "/home/p/.local/share/tovarin/prefs.sqlite3"},
      {"/data", nullptr, "/data/tovarin/prefs.sqlite3"},
      {nullptr, nullptr, "tovarin-prefs.sqlite3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultStorePathFor(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace tov
