#pragma once
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/store/key_value_store.h"
#include "engine/store/store_database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tov {

// The store in an SQLite file.
//
// Durability: the file runs in WAL mode with synchronous=FULL, and every write
// (or every batch of writes) is one transaction, committed and synced before
// the call returns. A process killed at any moment keeps every write that had
// returned, and of a batch either all writes or none. A newly created file
// also has its folder entry synced.
//
// Reads are answered from a copy of the entries loaded at open and kept up to
// date by every write, so a read never fails and never touches the disk. This
// also means one process should own a file at a time; changes that another
// process makes to the file while this one has it open are not seen.
//
// A write the file refuses (disk full, a lock held too long) is logged as an
// error; the session keeps the new value and the entry waits: every later
// write, and closing the store, tries to write it again. Until it is written,
// SaveProblem() says so.
class SqliteStore : public KeyValueStore {
 public:
  static constexpr int kDefaultBusyTimeoutMs = 5000;

  // Opens the file at `path`, creating it and its folders when missing.
  //  - A regular file that SQLite reports as damaged (not a database, damaged
  //    pages) is renamed to "<path>.corrupt-<UTC timestamp>" (with its -wal
  //    file), an error line is logged and an empty store is created in its
  //    place.
  //  - Anything else that stops the open changes nothing and returns nullptr
  //    with an error line (and the reason in `error` when given): a foreign
  //    database, a folder, device, pipe or dangling link at the path, a
  //    damaged file reached through a link, a lock held longer than the busy
  //    timeout, a missing permission, a full disk.
  // `options.readOnly` does not apply here (see OpenStoreForReading).
  static std::unique_ptr<SqliteStore> Open(const std::string& path, const StoreOpenOptions& options,
                                           std::string* error = nullptr);
  static std::unique_ptr<SqliteStore> Open(const std::string& path,
                                           int busyTimeoutMs = kDefaultBusyTimeoutMs);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::string& Path() const { return path_; }
  // Attempts to write to the file that failed since open.
  int FailedWrites() const;
  // Entries whose latest value has not reached the file yet.
  int UnsavedEntries() const;
  std::string SaveProblem() const override;

  std::optional<StoreValue> Find(std::string_view key) const override;
  void Put(std::string_view key, const StoreValue& value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  void BeginBatch() override;
  void EndBatch() override;

 private:
  SqliteStore(std::string path, StoreDatabase database);
  bool Prepare();
  // Writes every waiting entry in one transaction (called with the lock held).
  void Flush(std::string_view cause);
  int WriteWaiting();
  int Step(sqlite3_stmt* statement);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  mutable std::mutex mutex_;
  StoreEntries entries_;
  // Keys whose session value (or absence) still has to reach the file.
  std::set<std::string, std::less<>> waiting_;
  bool waitingDeleteAll_ = false;
  int batchDepth_ = 0;
  int failedWrites_ = 0;
  std::string lastError_;
};

}  // namespace tov
