#include "engine/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <variant>

#include "engine/core/log.h"

namespace tov {
namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

using Entries = std::map<std::string, StoreValue, std::less<>>;

struct Opened {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  Entries entries;
};

struct OpenFailure {
  int code = SQLITE_ERROR;
  std::string reason;
};

// Pointer that is never null, so that an empty text binds as "" and not NULL.
const char* TextPointer(std::string_view text) {
  return text.data() ? text.data() : "";
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* detail = sqlite3_errmsg(db);
    if (detail && text != detail && std::strcmp(detail, "not an error") != 0) {
      text += std::string(": ") + detail;
    }
  }
  return text;
}

void CloseAll(Opened& o) {
  sqlite3_finalize(o.upsert);
  sqlite3_finalize(o.erase);
  sqlite3_finalize(o.eraseAll);
  sqlite3_close_v2(o.db);
  o = Opened{};
}

// Runs a statement that answers one text row (a pragma) and returns that row.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::optional<StoreValue> DecodeRow(sqlite3_stmt* row) {
  int type = sqlite3_column_int(row, 1);
  int storage = sqlite3_column_type(row, 2);
  if (type == kTypeInt && storage == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return StoreValue(static_cast<int32_t>(v));
  }
  if (type == kTypeFloat) {
    // SQLite keeps NaN as NULL.
    if (storage == SQLITE_NULL) return StoreValue(std::numeric_limits<float>::quiet_NaN());
    if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
      return StoreValue(static_cast<float>(sqlite3_column_double(row, 2)));
    }
    return std::nullopt;
  }
  if (type == kTypeString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
    const void* bytes = storage == SQLITE_TEXT
                            ? static_cast<const void*>(sqlite3_column_text(row, 2))
                            : sqlite3_column_blob(row, 2);
    int size = sqlite3_column_bytes(row, 2);
    return StoreValue(std::string(static_cast<const char*>(bytes), bytes ? size : 0));
  }
  return std::nullopt;
}

std::variant<Opened, OpenFailure> TryOpen(const std::string& path, int busyTimeoutMs) {
  Opened o;
  auto fail = [&](int rc, std::string what) -> std::variant<Opened, OpenFailure> {
    OpenFailure f{rc, what + " (" + Describe(o.db, rc) + ")"};
    CloseAll(o);
    return f;
  };

  int rc =
      sqlite3_open_v2(path.c_str(), &o.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot be opened");
  sqlite3_extended_result_codes(o.db, 1);
  sqlite3_busy_timeout(o.db, busyTimeoutMs);

  // Nothing is written to the file before it has proved readable, so a file
  // moved aside is exactly what was found.
  std::string answer;
  rc = QueryText(o.db, "PRAGMA quick_check", answer);
  if (rc != SQLITE_OK) return fail(rc, "cannot be read");
  if (answer != "ok") return fail(SQLITE_CORRUPT, "is damaged: " + answer);
  rc = QueryText(o.db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", answer);
  if (rc != SQLITE_OK) return fail(rc, "cannot be read");
  const bool hasTable = answer != "0";
  // Preparing these also proves the table has the layout this code writes.
  auto prepare = [&]() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kUpsert, &o.upsert}, {kDelete, &o.erase}, {kDeleteAll, &o.eraseAll}};
    for (auto [sql, target] : statements) {
      int r = sqlite3_prepare_v3(o.db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
      if (r != SQLITE_OK) return r;
    }
    return SQLITE_OK;
  };
  if (hasTable && (rc = prepare()) != SQLITE_OK) return fail(rc, "has a foreign entry table");

  rc = QueryText(o.db, "PRAGMA journal_mode=WAL", answer);
  if (rc != SQLITE_OK) return fail(rc, "cannot be switched to WAL mode");
  if (answer != "wal") {
    Log::Warning("Store file '" + path + "' cannot use WAL mode (journal mode is '" + answer +
                 "'); writes stay durable but slower");
  }
  rc = sqlite3_exec(o.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot be set to synchronous writes");
  if (!hasTable) {
    rc = sqlite3_exec(o.db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot hold the entry table");
    if ((rc = prepare()) != SQLITE_OK) return fail(rc, "cannot hold the entry table");
  }

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(o.db, kSelectAll, -1, &select, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "has a foreign entry table");
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const char* key = static_cast<const char*>(sqlite3_column_blob(select, 0));
    std::string keyText(key ? key : "", key ? sqlite3_column_bytes(select, 0) : 0);
    if (auto value = DecodeRow(select)) {
      o.entries.insert_or_assign(std::move(keyText), std::move(*value));
    } else {
      Log::Warning("Store file '" + path + "': entry '" + keyText +
                   "' has a value of the wrong type; it reads as missing");
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return fail(rc, "cannot be read");
  return o;
}

bool OnlyBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
         primary == SQLITE_INTERRUPT;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

// Renames the file (and the sidecars SQLite keeps beside it) out of the way.
// A WAL file must go with its database: left behind, it would be replayed into
// the fresh file.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 2; Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    std::string side = path + suffix;
    if (Exists(side)) std::rename(side.c_str(), (target + suffix).c_str());
  }
  ::unlink((path + "-shm").c_str());
  return target;
}

void SyncFolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, int busyTimeoutMs) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      Log::Error("Store folder '" + folder.string() + "' cannot be created (" + ec.message() + ")");
    }
  }

  bool existed = Exists(path);
  auto result = TryOpen(path, busyTimeoutMs);
  if (auto* failure = std::get_if<OpenFailure>(&result)) {
    if (OnlyBusy(failure->code) || !Exists(path)) {
      Log::Error("Store file '" + path + "' " + failure->reason + "; no file store this session");
      return nullptr;
    }
    std::string moveError;
    auto target = MoveAside(path, moveError);
    if (!target) {
      Log::Error("Store file '" + path + "' " + failure->reason + " and cannot be moved aside (" +
                 moveError + "); no file store this session");
      return nullptr;
    }
    Log::Error("Store file '" + path + "' " + failure->reason + "; moved it to '" + *target +
               "' and started with an empty store");
    existed = false;
    result = TryOpen(path, busyTimeoutMs);
    if (auto* again = std::get_if<OpenFailure>(&result)) {
      Log::Error("Store file '" + path + "' " + again->reason + "; no file store this session");
      return nullptr;
    }
  }

  Opened& o = std::get<Opened>(result);
  if (!existed) SyncFolderOf(path);
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, o.db));
  store->upsert_ = o.upsert;
  store->delete_ = o.erase;
  store->deleteAll_ = o.eraseAll;
  store->entries_ = std::move(o.entries);
  return store;
}

SqliteStore::SqliteStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqliteStore::~SqliteStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  sqlite3_close_v2(db_);
}

int SqliteStore::FailedWrites() const {
  std::lock_guard lock(mutex_);
  return failedWrites_;
}

bool SqliteStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  ++failedWrites_;
  Log::Error("Store file '" + path_ + "': cannot " + std::string(what) + " '" + std::string(key) +
             "' (" + Describe(db_, rc) + ")");
  return false;
}

std::optional<StoreValue> SqliteStore::Find(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

void SqliteStore::Put(std::string_view key, const StoreValue& value) {
  std::lock_guard lock(mutex_);
  sqlite3_bind_text(upsert_, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 2, kTypeInt);
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert_, 2, kTypeFloat);
    if (std::isnan(*f)) {
      sqlite3_bind_null(upsert_, 3);
    } else {
      sqlite3_bind_double(upsert_, 3, *f);
    }
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_int(upsert_, 2, kTypeString);
    sqlite3_bind_text(upsert_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  Run(upsert_, "write", key);
  entries_.insert_or_assign(std::string(key), value);
}

void SqliteStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  // Runs even for a key missing here: the file may hold a row that was
  // ignored at open for its wrong type.
  sqlite3_bind_text(delete_, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
  Run(delete_, "delete", key);
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

void SqliteStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  Run(deleteAll_, "delete", "every entry");
  entries_.clear();
}

std::vector<std::string> SqliteStore::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, value] : entries_) keys.push_back(key);
  return keys;
}

}  // namespace tov
