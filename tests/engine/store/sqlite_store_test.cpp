/*
 * Drives SqliteStore against real files in a temporary folder and checks what is kept, recovered,
 * held back or refused. The usual path is to write through one store, close it by ending its scope
 * or calling reset, and open the same path again, so that the values read must come from the file.
 * RawDb works on the same file beside the store, either to inspect it or to hold a lock that makes
 * the store fail. The damage tests write bad bytes first and then use AsideFiles to find the copy
 * that was set aside. Log messages are part of the expected results, so the fixture clears the log
 * before a test starts.
 */
#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/log.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

namespace fs = std::filesystem;
using tov::testing::ReadFile;
using tov::testing::TempFolder;
using tov::testing::WriteFile;

// A raw connection to look at the file from outside the store.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    // EXPECT is used because an ASSERT returns from the function, which googletest does not
    // support in a constructor.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
  }
  ~RawDb() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  // Gives the first column of the first row as text. A statement that fails to compile, a result
  // without rows and a NULL all give an empty string, so callers compare with a text that is not
  // empty.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
      // The text belongs to the statement and dies with sqlite3_finalize, so it is copied first.
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Finds the copies the store set aside for name in the top level of the folder. The order is
// whatever the directory iterator gives, so callers rely on the count or on a single match.
std::vector<fs::path> AsideFiles(const TempFolder& folder, const std::string& name) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (entry.path().filename().string().rfind(name + ".corrupt-", 0) == 0) {
      found.push_back(entry.path());
    }
  }
  return found;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearMemory(); }
  TempFolder folder_;
  // Built from folder_, so it must stay declared after it: members are initialised in order of
  // declaration.
  std::string path_ = folder_.File("prefs.sqlite3");
};

TEST_F(SqliteStoreTest, EntriesSurviveReopening) {
  {
    auto store = SqliteStore::Open(path_);
    ASSERT_NE(store, nullptr);
    store->SetInt("Coin", 1200);
    store->SetFloat("IQ", 121.25f);
    // SQLite stores a bound NaN as NULL, so this value needs care of its own to come back as a
    // number entry.
    store->SetFloat("NotANumber", std::nanf(""));
    store->SetFloat("NegativeZero", -0.0f);
    store->SetString("Stats_1_Mode0", "31");
    store->SetString("Gone", "x");
    store->DeleteKey("Gone");
  }
  auto store = SqliteStore::Open(path_);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Coin"), 1200);
  EXPECT_EQ(store->GetFloat("IQ"), 121.25f);
  EXPECT_TRUE(std::isnan(store->GetFloat("NotANumber")));
  // Comparing with 0 would not show the lost sign, since -0.0 equals 0.0. The default of 1.0 is
  // positive, so a missing key fails as well.
  EXPECT_TRUE(std::signbit(store->GetFloat("NegativeZero", 1.0f)));
  EXPECT_EQ(store->GetString("Stats_1_Mode0"), "31");
  // The expected keys are in sorted order rather than the order of writing, and the deleted "Gone"
  // is absent.
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Coin", "IQ", "NegativeZero", "NotANumber",
                                                     "Stats_1_Mode0"}));
}

TEST_F(SqliteStoreTest, DeleteAllReachesTheFile) {
  {
    auto store = SqliteStore::Open(path_);
    store->SetInt("Coin", 1);
    store->DeleteAll();
  }
  EXPECT_TRUE(SqliteStore::Open(path_)->Keys().empty());
}

TEST_F(SqliteStoreTest, FileRunsInWalModeAndCreatesItsFolders) {
  std::string nested = folder_.File("a/b/prefs.sqlite3");
  auto store = SqliteStore::Open(nested);
  ASSERT_NE(store, nullptr);
  store->SetInt("Coin", 1);
  // Read while the store is still open. The mode is kept in the file, so a second connection sees
  // it too.
  EXPECT_EQ(RawDb(nested).Text("PRAGMA journal_mode"), "wal");
}

struct DamagedFile {
  const char* name;
  std::function<void(const std::string& path)> make;
};

// Replaces bytes in the middle of a file without changing its length. If the range would pass the
// end, the assertion returns before anything is written.
void OverwriteAt(const std::string& path, size_t offset, const std::string& bytes) {
  std::string content = ReadFile(path);
  ASSERT_GE(content.size(), offset + bytes.size());
  content.replace(offset, bytes.size(), bytes);
  WriteFile(path, content);
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndAnEmptyStoreStarts) {
  const DamagedFile cases[] = {
      {"garbage", [](const std::string& p) { WriteFile(p, std::string(3000, '\x5a')); }},
      {"empty header", [](const std::string& p) { WriteFile(p, "SQLite format 3"); }},
      {"damaged pages",
       [](const std::string& p) {
         {
           // The inner scope closes the store first, so the entries have moved from the WAL into
           // the main file before it is overwritten.
           auto store = SqliteStore::Open(p);
           // 300 entries make the file large enough for the overwrite below, which needs at least
           // 8192 bytes.
           for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), "value");
         }
         // Replaces bytes 4096 to 8191. The SQLite header in the first 100 bytes stays whole, so
         // the file still looks like a database and the damage has to be found further in.
         OverwriteAt(p, 4096, std::string(4096, '\x01'));
       }},
  };
  for (const DamagedFile& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::string path = folder.File("prefs.sqlite3");
    c.make(path);
    std::string before = ReadFile(path);
    Log::ClearMemory();

    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Keys().empty());

    auto aside = AsideFiles(folder, "prefs.sqlite3");
    // An ASSERT, because the lines below read aside[0].
    ASSERT_EQ(aside.size(), 1u);
    // The damaged bytes must be kept unchanged, so that something may still be rescued from them.
    EXPECT_EQ(ReadFile(aside[0].string()), before);
    EXPECT_EQ(Log::Count("moved it to '" + aside[0].string() + "'"), 1u);

    store->SetInt("Coin", 9);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(path)->GetInt("Coin"), 9);
    EXPECT_EQ(RawDb(path).Text("PRAGMA integrity_check"), "ok");
  }
}

TEST_F(SqliteStoreTest, RepeatedRecoveriesKeepEveryDamagedCopy) {
  for (int i = 0; i < 3; ++i) {
    // Each round replaces the fresh store left by the round before with new garbage. The rounds
    // follow within moments, so the names of the copies must differ even then.
    WriteFile(path_, "not a database " + std::to_string(i));
    ASSERT_NE(SqliteStore::Open(path_), nullptr);
  }
  EXPECT_EQ(AsideFiles(folder_, "prefs.sqlite3").size(), 3u);
}

TEST_F(SqliteStoreTest, RowOfTheWrongTypeReadsAsMissing) {
  SqliteStore::Open(path_)->SetInt("Good", 1);
  // The first row has text under type 0, which the store uses for ints. 5000000000 is above the
  // 32-bit limit of 2147483647, and type 9 is not known. One log line is expected for each of the
  // three rows.
  RawDb(path_).Exec(
      "INSERT INTO prefs VALUES('TextInAnInt', 0, 'abc'), ('Huge', 0, 5000000000), "
      "('NoSuchType', 9, 1)");
  auto store = SqliteStore::Open(path_);
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"Good"});
  EXPECT_EQ(store->GetInt("Huge", -1), -1);
  EXPECT_EQ(Log::Count("has a value of the wrong type"), 3u);
  // Deleting such a key removes the row from the file as well.
  store->DeleteKey("Huge");
  EXPECT_EQ(RawDb(path_).Text("SELECT count(*) FROM prefs WHERE key = 'Huge'"), "0");
}

TEST_F(SqliteStoreTest, BusyFileIsLeftAlone) {
  SqliteStore::Open(path_)->SetInt("Coin", 77);
  // Another process holding the file in exclusive rollback-journal mode.
  RawDb holder(path_);
  // The steps depend on their order. In WAL mode readers can go on beside a writer, so the file
  // first leaves that mode; only then does the exclusive transaction shut out readers as well.
  holder.Exec("PRAGMA journal_mode=DELETE");
  holder.Exec("PRAGMA locking_mode=EXCLUSIVE");
  holder.Exec("BEGIN EXCLUSIVE");
  std::string before = ReadFile(path_);

  EXPECT_EQ(SqliteStore::Open(path_, 50), nullptr);
  // A locked file is not a damaged one: moving it aside would take it away from the process that
  // is using it.
  EXPECT_TRUE(AsideFiles(folder_, "prefs.sqlite3").empty());
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_TRUE(Log::Contains("no file store this session"));
}

TEST_F(SqliteStoreTest, RefusedWriteIsLoggedAndTheSessionKeepsTheValue) {
  auto store = SqliteStore::Open(path_, 50);
  store->SetInt("Coin", 10);
  {
    RawDb writer(path_);
    // Takes the write lock only. The store can still read, but its next write is refused.
    writer.Exec("BEGIN IMMEDIATE");
    store->SetInt("Coin", 20);
    EXPECT_EQ(store->GetInt("Coin"), 20);
    EXPECT_EQ(store->FailedWrites(), 1);
    EXPECT_TRUE(Log::Contains("cannot write 'Coin'"));
    writer.Exec("ROLLBACK");
  }
  // The refused value waited and is written once the lock is gone.
  EXPECT_NE(store->SaveProblem().find("database is locked"), std::string::npos)
      << store->SaveProblem();
  // A second store reads the file and still finds 10, because releasing the lock does not by
  // itself write the waiting 20.
  EXPECT_EQ(SqliteStore::Open(path_)->GetInt("Coin"), 10);
  // Writing another key takes the waiting "Coin" along, which also clears the problem text.
  store->SetInt("Gem", 1);
  EXPECT_EQ(store->SaveProblem(), "");
  store.reset();
  auto reopened = SqliteStore::Open(path_);
  EXPECT_EQ(reopened->GetInt("Coin"), 20);
  EXPECT_EQ(reopened->GetInt("Gem"), 1);
}

TEST_F(SqliteStoreTest, ClosingWritesWhatWaited) {
  auto store = SqliteStore::Open(path_, 50);
  {
    RawDb writer(path_);
    writer.Exec("BEGIN IMMEDIATE");
    store->SetInt("Coin", 20);
    writer.Exec("ROLLBACK");
  }
  EXPECT_EQ(store->UnsavedEntries(), 1);
  // No further write follows the refused one, so closing is the last chance to save it.
  store.reset();
  EXPECT_EQ(SqliteStore::Open(path_)->GetInt("Coin"), 20);
}

TEST_F(SqliteStoreTest, BatchReachesTheFileAsOneTransaction) {
  auto store = SqliteStore::Open(path_);
  RawDb reader(path_);
  {
    StoreBatch win(*store);
    store->SetInt("TotalUnlockedLevel_Mode0", 52);
    store->SetString("Stats_51_Mode0", "31");
    {
      // The end of the inner batch must not commit. The reader's count of 0 below is taken after
      // it has closed and while the outer one is still open.
      StoreBatch inner(*store);
      store->SetString("Stats_52_Mode0", "01");
    }
    // Reads see the batch at once; the file sees nothing until it ends.
    EXPECT_EQ(store->GetString("Stats_52_Mode0"), "01");
    EXPECT_EQ(reader.Text("SELECT count(*) FROM prefs"), "0");
  }
  // The three rows appear together once the outer batch ends.
  EXPECT_EQ(reader.Text("SELECT count(*) FROM prefs"), "3");
  EXPECT_EQ(store->FailedWrites(), 0);
}

TEST_F(SqliteStoreTest, NewFileCarriesTheGamesMarks) {
  SqliteStore::Open(path_)->SetInt("Coin", 1);
  RawDb raw(path_);
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(kStoreApplicationId));
  EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(kStoreLayoutVersion));
}

// The file as the builds before the marks wrote it: only the entry table.
void WriteUnmarkedStore(const std::string& path) {
  RawDb raw(path);
  // Leaves application_id and user_version at SQLite's default of 0, so the file can be recognised
  // only by its table.
  raw.Exec(
      "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
      "type INTEGER NOT NULL, value) WITHOUT ROWID; "
      "INSERT INTO prefs VALUES('TotalUnlockedLevel_Mode0', 0, 200), ('Stats_199_Mode0', 2, '31')");
}

TEST_F(SqliteStoreTest, StoreOfAnEarlierBuildIsOursAndGetsMarked) {
  WriteUnmarkedStore(path_);
  auto store = SqliteStore::Open(path_);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("TotalUnlockedLevel_Mode0"), 200);
  EXPECT_EQ(store->GetString("Stats_199_Mode0"), "31");
  // An unmarked store with progress in it must be adopted in place. Treating it as damaged or
  // foreign would lose the player's entries.
  EXPECT_TRUE(AsideFiles(folder_, "prefs.sqlite3").empty());
  EXPECT_EQ(RawDb(path_).Text("PRAGMA application_id"), std::to_string(kStoreApplicationId));
}

}  // namespace
}  // namespace tov
