// Conditions that pass: a full disk, a missing permission, a lock held by
// another process. None of them is damage: the file keeps the player's
// progress, the session runs on, refused writes are tried again, and the
// trouble is reported.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/store/open_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/failing_vfs.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

namespace fs = std::filesystem;
using tov::testing::Faults;
using tov::testing::Snapshot;
using tov::testing::TempFolder;

// Stats for levels 1 to 305 plus the unlocked count make 306 keys.
constexpr int kKeys = 306;

// A long-played store: every level's stats and the unlocked count.
void WriteGoodStore(const std::string& path) {
  auto store = SqliteStore::Open(path);
  ASSERT_NE(store, nullptr);
  // Declared after the store and so destroyed first: the batch ends while the store is still open,
  // and then the store closes the file.
  StoreBatch all(*store);
  for (int level = 1; level < kKeys; ++level) {
    store->SetString("Stats_" + std::to_string(level) + "_Mode0", "31");
  }
  store->SetInt("TotalUnlockedLevel_Mode0", kKeys - 1);
}

void ExpectGoodStore(const std::string& path) {
  auto store = SqliteStore::Open(path);
  ASSERT_NE(store, nullptr);
  // Extra keys are accepted, missing ones are not.
  EXPECT_GE(store->Keys().size(), static_cast<size_t>(kKeys));
  EXPECT_EQ(store->GetInt("TotalUnlockedLevel_Mode0"), kKeys - 1);
}

// Looks through the folder and everything below it for a name containing ".corrupt-", which these
// tests take as the sign that a store was set aside as damaged.
bool NothingMovedAside(const TempFolder& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return false;
  }
  return true;
}

class SqliteStoreFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearMemory();
    // The faults are shared by the whole process. Clearing them both here and in TearDown keeps a
    // test that stops early from passing its fault on.
    tov::testing::ResetFaults();
    faulty_.vfs = tov::testing::FailingVfsName();
    faulty_.busyTimeoutMs = 50;
  }
  void TearDown() override { tov::testing::ResetFaults(); }

  TempFolder folder_;
  // Initialized from folder_, so folder_ must stay declared above it.
  std::string path_ = folder_.File("prefs.sqlite3");
  StoreOpenOptions faulty_;
};

TEST_F(SqliteStoreFaultTest, FullDiskKeepsTheStoreAndWritesOnceThereIsRoom) {
  WriteGoodStore(path_);
  // Set before opening, so an existing store must open without having to write anything.
  Faults().diskFull = true;
  auto store = SqliteStore::Open(path_, faulty_);
  ASSERT_NE(store, nullptr) << "a full disk does not stop reading";
  EXPECT_EQ(store->GetInt("TotalUnlockedLevel_Mode0"), kKeys - 1);

  store->SetInt("Coin", 120);
  // The refused value is kept by the session and reads back, though it is not on the disk.
  EXPECT_EQ(store->GetInt("Coin"), 120);
  EXPECT_EQ(store->FailedWrites(), 1);
  EXPECT_NE(store->SaveProblem().find("database or disk is full"), std::string::npos)
      << store->SaveProblem();
  EXPECT_TRUE(Log::Contains("cannot write 'Coin'"));

  Faults().diskFull = false;
  // Writing Gem must also retry Coin: the problem below is gone only when nothing is left unsaved.
  store->SetInt("Gem", 3);
  EXPECT_EQ(store->SaveProblem(), "");
  store.reset();
  EXPECT_TRUE(NothingMovedAside(folder_));
  // Opened through the ordinary file layer after the first store is closed, so the values can only
  // come from the file.
  auto reopened = SqliteStore::Open(path_);
  EXPECT_EQ(reopened->GetInt("Coin"), 120);
  EXPECT_EQ(reopened->GetInt("Gem"), 3);
  // The 306 original keys plus Coin and Gem make 308.
  EXPECT_EQ(reopened->Keys().size(), static_cast<size_t>(kKeys + 2));
}

TEST_F(SqliteStoreFaultTest, FullDiskAtTheFirstStartIsAnErrorRunAfterRun) {
  Faults().diskFull = true;
  // The first failed start may leave an empty or partial file behind. The second run checks that
  // such a leftover gives the same error and is not set aside as damaged.
  for (int run = 0; run < 2; ++run) {
    std::string error;
    EXPECT_EQ(SqliteStore::Open(path_, faulty_, &error), nullptr);
    EXPECT_NE(error.find("database or disk is full"), std::string::npos) << error;
    EXPECT_TRUE(NothingMovedAside(folder_));
  }
  Faults().diskFull = false;
  auto store = SqliteStore::Open(path_, faulty_);
  ASSERT_NE(store, nullptr);
  store->SetInt("Coin", 1);
  EXPECT_EQ(store->SaveProblem(), "");
}

TEST_F(SqliteStoreFaultTest, BatchRefusedByAFullDiskStaysWholeAndIsWrittenLater) {
  auto store = SqliteStore::Open(path_, faulty_);
  ASSERT_NE(store, nullptr);
  // Saved while there is still room, so 51 is the value on disk when the batch is refused.
  store->SetInt("TotalUnlockedLevel_Mode0", 51);
  Faults().diskFull = true;
  {
    // The batch ends at the closing brace, where the full disk refuses it. All three entries then
    // count as unsaved, not just the first.
    StoreBatch win(*store);
    store->SetInt("TotalUnlockedLevel_Mode0", 52);
    store->SetString("Stats_51_Mode0", "31");
    store->SetString("Stats_52_Mode0", "01");
  }
  EXPECT_EQ(store->UnsavedEntries(), 3);
  {
    // A second store on the same file sees only what was committed: still 51, with no part of the
    // batch.
    auto onDisk = SqliteStore::Open(path_);
    EXPECT_EQ(onDisk->GetInt("TotalUnlockedLevel_Mode0"), 51);
    EXPECT_FALSE(onDisk->HasKey("Stats_51_Mode0"));
  }
  Faults().diskFull = false;
  // No write follows the freed disk, so closing the store is what has to save the waiting entries.
  store.reset();
  auto onDisk = SqliteStore::Open(path_);
  EXPECT_EQ(onDisk->GetInt("TotalUnlockedLevel_Mode0"), 52);
  EXPECT_EQ(onDisk->GetString("Stats_52_Mode0"), "01");
}

TEST_F(SqliteStoreFaultTest, EarlierBuildsStoreOnAFullDiskIsReadAndKept) {
  {
    sqlite3* db = nullptr;
    // Made with plain SQLite calls, so the file has the table but not the mark that the store adds
    // on opening. The entry's type 0 is the one that GetInt reads.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT "
                           "NULL, type INTEGER NOT NULL, value) WITHOUT ROWID; INSERT INTO prefs "
                           "VALUES('Coin', 0, 900)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  Faults().diskFull = true;
  auto store = SqliteStore::Open(path_, faulty_);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Coin"), 900);
  // Failing to add the mark is only logged; the store still opens and reads.
  EXPECT_TRUE(Log::Contains("cannot be marked as the game's store"));
  EXPECT_TRUE(NothingMovedAside(folder_));
}

// Opening fails in the file layer (as with no read permission, or a file
// that only opens for reading): the file is kept and the session runs on
// in memory, saying so.
TEST_F(SqliteStoreFaultTest, FileThatCannotBeOpenedForWritingIsKept) {
  struct Case {
    const char* name;
    // A reference to the live flag: const on a Case does not reach through it, so the loop can
    // switch the fault on and off.
    std::atomic<bool>& fault;
    const char* reason;
  };
  const Case cases[] = {{"no permission", Faults().openRefused, "cannot be opened"},
                        {"read-only", Faults().readOnly, "is read-only"}};
  WriteGoodStore(path_);
  const auto before = Snapshot(folder_.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.fault = true;
    std::string error;
    EXPECT_EQ(SqliteStore::Open(path_, faulty_, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refused open must not leave new files beside the store either.
    EXPECT_EQ(Snapshot(folder_.Path()), before);
    // Cleared before the next case, because the file layer checks openRefused first and would hide
    // the read-only fault.
    c.fault = false;
  }
  ExpectGoodStore(path_);
}

// The same with real permissions, where they bind (root reads every file).
TEST_F(SqliteStoreFaultTest, FileWithoutPermissionIsKept) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not bind";
  WriteGoodStore(path_);
  const std::pair<fs::perms, const char*> cases[] = {{fs::perms::none, "cannot be opened"},
                                                     {fs::perms::owner_read, "is read-only"}};
  for (auto [perms, reason] : cases) {
    SCOPED_TRACE(reason);
    // Both snapshots are taken while the owner can read the file, not under the case's
    // permissions.
    const auto before = Snapshot(folder_.Path());
    fs::permissions(path_, perms);
    // The open falls back to a session in memory, whose SaveProblem carries the reason the file
    // was not used.
    auto session = OpenStore(path_);
    session->SetInt("Coin", 1);
    EXPECT_NE(session->SaveProblem().find(reason), std::string::npos) << session->SaveProblem();
    // Restored inside the loop, so the next case and the final check can open the file again.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Snapshot(folder_.Path()), before);
  }
  ExpectGoodStore(path_);
}

// Another process holds the store (a second copy of the game, a tool).
TEST_F(SqliteStoreFaultTest, StoreLockedByAnotherProcessIsKept) {
  WriteGoodStore(path_);
  // The child reports over ready once it has tried to take the lock. Nothing is sent over release:
  // closing its write end is the signal to let go.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // If the child kept its own copy of this end, its read below would not reach end of file, and
    // the test would wait for it forever.
    close(release[1]);
    sqlite3* db = nullptr;
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. The exclusive locking
    // mode keeps them out as well.
    bool held = sqlite3_open(path_.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                             nullptr) == SQLITE_OK;
    char byte = held ? 1 : 0;
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    // Holds the lock until the test closes its end.
    while (read(release[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  // With this copy closed, the read below returns 0 instead of hanging if the child exits without
  // reporting.
  close(ready[1]);
  close(release[0]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 1);
  // Taken once the lock is held, since taking it may itself change the files.
  const auto before = Snapshot(folder_.Path());

  std::string error;
  StoreOpenOptions quick;
  // The child holds the lock until it is told to stop, so a longer wait could not succeed and
  // would only slow the test.
  quick.busyTimeoutMs = 50;
  EXPECT_EQ(SqliteStore::Open(path_, quick, &error), nullptr);
  EXPECT_NE(error.find("database is locked"), std::string::npos) << error;
  EXPECT_EQ(Snapshot(folder_.Path()), before);

  close(release[1]);
  int status = 0;
  // The lock goes away with the child's process, so the store is reopened only after the child has
  // ended.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(ready[0]);
  ExpectGoodStore(path_);
  EXPECT_TRUE(NothingMovedAside(folder_));
}

// A real full disk: a small tmpfs filled to the last byte. Mounting needs
// root; elsewhere the file layer above stands in for it.
class TmpfsDisk {
 public:
  // An empty error_ means that the mount succeeded. The destructor relies on this and unmounts
  // only then.
  explicit TmpfsDisk(const std::string& at) : at_(at) {
    fs::create_directories(at);
    if (mount("tovarin-test", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~TmpfsDisk() {
    // MNT_DETACH takes the mount away from the folder at once, even if a file on it is still open.
    if (error_.empty()) umount2(at_.c_str(), MNT_DETACH);
  }
  const std::string& error() const { return error_; }
  // Writes a file until the disk refuses another byte.
  void Fill() {
    // Whole blocks fill most of the disk quickly, but the last one may be refused with a little
    // room left. The second file takes that room byte by byte, flushing each one, as a byte still
    // in the buffer would not show that the disk is full.
    std::ofstream filler(at_ + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
    std::ofstream tail(at_ + "/filler-tail", std::ios::binary);
    while (tail.put('f') && tail.flush()) {
    }
  }
  void Free() {
    fs::remove(at_ + "/filler");
    fs::remove(at_ + "/filler-tail");
  }

 private:
  std::string at_;
  std::string error_;
};

TEST(SqliteStoreFullDisk, RealFullDiskNeverCostsTheStore) {
  TempFolder folder;
  // Declared after folder and so destroyed first: the disk is unmounted before the folder object
  // goes.
  TmpfsDisk disk(folder.File("disk"));
  if (!disk.error().empty()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.error();
  const std::string path = folder.File("disk/prefs.sqlite3");
  WriteGoodStore(path);
  disk.Fill();
  // Cleared after the good store is written, so the check for "moved it to" covers only the
  // sessions on the full disk.
  Log::ClearMemory();

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // Each run is a new session on the same file, writing 77 and then 78. Whichever kind of store
    // OpenStore returns, the value must read back and the trouble must be reported.
    auto session = OpenStore(path);
    session->SetInt("Coin", 77 + run);
    EXPECT_EQ(session->GetInt("Coin"), 77 + run);
    EXPECT_NE(session->SaveProblem(), "");
  }
  EXPECT_TRUE(NothingMovedAside(folder));
  EXPECT_FALSE(Log::Contains("moved it to"));
  // Looking needs no room on the disk.
  std::string error;
  auto look = OpenStoreForReading(path, error);
  ASSERT_NE(look, nullptr) << error;
  EXPECT_EQ(look->GetInt("TotalUnlockedLevel_Mode0"), kKeys - 1);

  // A first start on the full disk: no store, an error, and still nothing moved.
  const std::string fresh = folder.File("disk/other/prefs.sqlite3");
  for (int run = 0; run < 2; ++run) EXPECT_NE(OpenStore(fresh)->SaveProblem(), "");
  EXPECT_TRUE(NothingMovedAside(folder));

  disk.Free();
  auto store = SqliteStore::Open(path);
  ASSERT_NE(store, nullptr);
  // After two failed sessions the count is still 305, and the write below shows that the same file
  // takes new entries again.
  EXPECT_EQ(store->GetInt("TotalUnlockedLevel_Mode0"), kKeys - 1);
  store->SetInt("Coin", 5);
  EXPECT_EQ(store->SaveProblem(), "");
}

}  // namespace
}  // namespace tov
