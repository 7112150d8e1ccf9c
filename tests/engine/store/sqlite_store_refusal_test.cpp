// What the store must never take for its own damaged file: anything that is
// not a regular file, a damaged file seen through a link, and the databases
// of other programs. Each is an error naming the path and the reason, and
// the folder stays exactly as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/core/log.h"
#include "engine/store/open_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

namespace fs = std::filesystem;
using tov::testing::Snapshot;
using tov::testing::TempFolder;
using tov::testing::WriteFile;

// Opens the database at path, creating it if it is not there, runs the statements and closes
// again. Nothing stays open, so the store later meets a file that no other connection holds.
void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // One call runs all statements in the string in order and stops at the first that fails. On
  // success error stays null, which is why the message falls back to an empty text.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// One thing the store must refuse: make builds it at path, using folder for side files such as
// link targets, and reason is a piece of the expected error text.
struct NotOurs {
  const char* name;
  std::function<void(const TempFolder& folder, const std::string& path)> make;
  const char* reason;
};

// Tries path twice, first with SqliteStore::Open and then with OpenStore, and compares the folder
// with its first snapshot after each try. The path must lie inside folder, or the snapshots would
// not see a change to it. Journals or renamed copies left behind also make them differ.
void ExpectRefusedAndUntouched(const TempFolder& folder, const std::string& path,
                               const char* reason) {
  const auto before = Snapshot(folder.Path());
  // Without this, the log check below could be met by a message from an earlier case.
  Log::ClearMemory();
  std::string error;
  EXPECT_EQ(SqliteStore::Open(path, StoreOpenOptions{}, &error), nullptr);
  EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
  EXPECT_NE(error.find(reason), std::string::npos) << error;
  EXPECT_TRUE(Log::Contains(error)) << error;
  EXPECT_EQ(Snapshot(folder.Path()), before);

  // The game runs on in memory and says why nothing is saved.
  auto session = OpenStore(path);
  // The value has to come back from memory, and the snapshot below shows that setting it wrote no
  // file.
  session->SetInt("Coin", 5);
  EXPECT_EQ(session->GetInt("Coin"), 5);
  EXPECT_NE(session->SaveProblem().find(reason), std::string::npos) << session->SaveProblem();
  EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST(SqliteStoreRefusal, WhatIsNotOurDamagedFileIsLeftAsItIs) {
  const NotOurs cases[] = {
      {"folder", [](const TempFolder&, const std::string& p) { fs::create_directory(p); },
       "is a folder, not a store file"},
      {"named pipe",
       [](const TempFolder&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "is a named pipe"},
      {"dangling link",
       [](const TempFolder& f, const std::string& p) {
         // The folder "elsewhere" is never made, so the link has no target. Creating one through
         // the link would add entries to the snapshot.
         fs::create_symlink(f.File("elsewhere/prefs.sqlite3"), p);
       },
       "is a link to nothing"},
      {"link to a damaged file",
       [](const TempFolder& f, const std::string& p) {
         // The same kind of content lying directly at the path would be moved aside as damaged.
         // Only the link in front of it changes the outcome here.
         WriteFile(f.File("real.sqlite3"), std::string(3000, 'z'));
         fs::create_symlink(f.File("real.sqlite3"), p);
       },
       "reached through a link"},
      {"another program's prefs table",
       [](const TempFolder&, const std::string& p) {
         // The table has the store's table name but other columns, so the name alone must not make
         // a file ours.
         Exec(p, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2)");
       },
       "is a database of another program (table prefs)"},
      {"another program's tables",
       [](const TempFolder&, const std::string& p) {
         Exec(p, "CREATE TABLE notes(text); INSERT INTO notes VALUES('keep me')");
       },
       "is a database of another program (table notes)"},
      {"our table beside another program's",
       [](const TempFolder&, const std::string& p) {
         // Here prefs has the store's own columns, so only the extra table gives the file away.
         // The reason then lists both tables.
         Exec(p,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
              "WITHOUT ROWID; CREATE TABLE notes(text)");
       },
       "is a database of another program (table notes, table prefs)"},
      {"another program's database in WAL mode",
       [](const TempFolder&, const std::string& p) {
         // WAL mode is recorded in the file itself, so merely opening such a database can create
         // -wal and -shm files beside it. The snapshot catches any that are left.
         Exec(p, "PRAGMA journal_mode=WAL; CREATE TABLE notes(text)");
       },
       "is a database of another program (table notes)"},
      {"another program's empty database",
       [](const TempFolder&, const std::string& p) { Exec(p, "PRAGMA application_id = 7"); },
       "is a database of another program (application id 7)"},
      {"a newer game's layout",
       [](const TempFolder&, const std::string& p) {
         // The matching application id marks the file as the game's own, so the refusal must come
         // from the layout number 99.
         Exec(p, "PRAGMA application_id = " + std::to_string(kStoreApplicationId) +
                     "; PRAGMA user_version = 99; CREATE TABLE prefs2(x)");
       },
       "was written by a newer version of the game"},
  };
  for (const NotOurs& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite3");
    c.make(folder, path);
    ExpectRefusedAndUntouched(folder, path, c.reason);
  }
}

// Device nodes made in a temporary folder with the numbers of /dev/null and
// /dev/full, so the real ones are never at risk. Making them needs root.
TEST(SqliteStoreRefusal, DevicesAreNeverOpenedOrRenamed) {
  const std::pair<const char*, dev_t> devices[] = {{"null", makedev(1, 3)},
                                                   {"full", makedev(1, 7)}};
  for (auto [name, number] : devices) {
    SCOPED_TRACE(name);
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite3");
    // The skip returns from the whole test, so when the first node cannot be made the second is
    // not tried either.
    if (mknod(path.c_str(), S_IFCHR | 0666, number) != 0) {
      GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno)
                   << "); making one needs root";
    }
    ExpectRefusedAndUntouched(folder, path, "is a character device, not a store file");
  }
}

TEST(SqliteStoreRefusal, LinkToAGoodStoreIsFollowed) {
  TempFolder folder;
  const std::string real = folder.File("synced/prefs.sqlite3");
  const std::string link = folder.File("prefs.sqlite3");
  // The temporary store closes at the end of this statement, so the file is complete before the
  // link is made. Opening also has to create the folder "synced".
  SqliteStore::Open(real)->SetInt("Coin", 40);
  fs::create_symlink(real, link);
  auto store = SqliteStore::Open(link);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Coin"), 40);
  store->SetInt("Coin", 41);
  store.reset();
  // The store must write through the link. Replacing it with a regular file would leave 40 in the
  // real file, and the next check would fail.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(SqliteStore::Open(real)->GetInt("Coin"), 41);
}

}  // namespace
}  // namespace tov
