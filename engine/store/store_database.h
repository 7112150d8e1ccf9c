#pragma once
#include <map>
#include <string>
#include <variant>

#include "engine/store/key_value_store.h"

struct sqlite3;

namespace tov {

using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

// Marks in the file header that tell our store from other programs'
// databases: PRAGMA application_id ("TovR") and PRAGMA user_version (the
// layout version). Stores written before the marks existed carry neither; they
// are recognised by holding exactly our one entry table, and are marked when
// next opened for writing.
inline constexpr int kStoreApplicationId = 0x546f7652;
inline constexpr int kStoreLayoutVersion = 1;

// The table, its rows and the layout check.
inline constexpr const char* kStoreTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
inline constexpr int kTypeInt = 0;
inline constexpr int kTypeFloat = 1;
inline constexpr int kTypeString = 2;

struct StoreOpenOptions {
  int busyTimeoutMs = 5000;
  // Only reads: nothing is created, switched, marked or written, and the file
  // is opened as immutable when no other connection has it (no -wal file), so
  // not even the -wal and -shm side files appear.
  bool readOnly = false;
  // SQLite file layer to use; empty for the default one. Tests pass a layer
  // that fails on purpose.
  std::string vfs;
};

// An open store database with its entries loaded.
struct StoreDatabase {
  sqlite3* db = nullptr;
  StoreEntries entries;
  bool created = false;  // the file was made by this open
};

// Why a store file could not be opened, and what that allows.
struct StoreOpenFailure {
  enum class Kind {
    // SQLite itself reports the file as damaged (SQLITE_CORRUPT,
    // SQLITE_NOTADB): the one case in which a regular file may be moved aside.
    Damaged,
    // Not ours, or not a file at all: a foreign database, a layout of a newer
    // game version, a folder, a device, a pipe, a dangling link.
    Refused,
    // A condition that passes: a lock, no permission, a full disk, an I/O
    // error. The file stays as it is.
    Failed,
  };
  Kind kind = Kind::Failed;
  std::string reason;  // completes "Store file 'PATH' ..."
};

// Opens the store at `path` and loads its entries. A missing file is created
// (unless read-only: then the result is an empty set of entries). Read-only,
// the database is closed again before returning: only the entries come back. Checks, in this order, before anything is written: what sits at
// the path, that it is a database, that it is ours or blank, and
// PRAGMA quick_check. Only then is it switched to WAL mode, given the table
// and its marks, and read.
std::variant<StoreDatabase, StoreOpenFailure> OpenStoreDatabase(const std::string& path,
                                                                const StoreOpenOptions& options);

// "SQLite's text: detail" for an error line.
std::string DescribeSqlite(sqlite3* db, int rc);

}  // namespace tov
