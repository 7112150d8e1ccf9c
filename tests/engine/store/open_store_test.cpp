#include "engine/store/open_store.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

using tov::testing::TempFolder;
using tov::testing::WriteFile;

TEST(OpenStore, MemoryPathGivesAMemoryStore) {
  auto store = OpenStore(":memory:");
  EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
}

TEST(OpenStore, FilePathGivesAFileStoreThatPersists) {
  TempFolder folder;
  std::string path = folder.File("saves/prefs.sqlite3");
  {
    auto store = OpenStore(path);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    store->SetString("Language", "vi");
  }
  EXPECT_EQ(OpenStore(path)->GetString("Language", "en"), "vi");
}

TEST(OpenStore, UnusablePathFallsBackToMemoryWithAnError) {
  TempFolder folder;
  // A regular file where a folder should be: nothing can be created below it.
  WriteFile(folder.File("blocker"), "x");
  Log::ClearMemory();
  auto store = OpenStore(folder.File("blocker/prefs.sqlite3"));
  ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  store->SetInt("Coin", 3);
  EXPECT_EQ(store->GetInt("Coin"), 3);
  EXPECT_TRUE(Log::Contains("kept in memory only"));
}

TEST(DefaultStorePath, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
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
