#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/store/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tov {

// The store in an SQLite file.
//
// Durability: the file runs in WAL mode with synchronous=FULL, and every write
// is its own transaction, committed and synced before the call returns. A
// process killed at any moment keeps every write that had returned. A newly
// created file also has its folder entry synced.
//
// Reads are answered from a copy of the entries loaded at open and kept up to
// date by every write, so a read never fails and never touches the disk. This
// also means one process should own a file at a time; changes that another
// process makes to the file while this one has it open are not seen.
//
// A write that the file refuses (disk full, file removed under us) is logged as
// an error; the session keeps the new value, the file keeps the old one.
class SqliteStore : public KeyValueStore {
 public:
  // Opens the file at `path`, creating it and its folders when missing. A file
  // that cannot be opened or read as a store (not a database, damaged, a
  // folder, foreign layout) is renamed to "<path>.corrupt-<UTC timestamp>"
  // (with its -wal file), an error line is logged and an empty store is
  // created in its place. A file that is only busy (locked by another
  // process) is left alone. Returns nullptr, with an error logged, when no
  // usable file can be had at `path`. Every access waits up to
  // `busyTimeoutMs` for a lock another process holds on the file.
  static constexpr int kDefaultBusyTimeoutMs = 5000;
  static std::unique_ptr<SqliteStore> Open(const std::string& path,
                                           int busyTimeoutMs = kDefaultBusyTimeoutMs);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::string& Path() const { return path_; }
  // Writes the file refused since open.
  int FailedWrites() const;

  std::optional<StoreValue> Find(std::string_view key) const override;
  void Put(std::string_view key, const StoreValue& value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;

 private:
  SqliteStore(std::string path, sqlite3* db);
  bool Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  mutable std::mutex mutex_;
  std::map<std::string, StoreValue, std::less<>> entries_;
  int failedWrites_ = 0;
};

}  // namespace tov
