/*
 * Opens the SQLite file behind a store, decides whether it may be used, and hands back its entries
 * in memory. OpenStoreDatabase drives the work: it inspects the path, opens a connection, has
 * Identify classify the contents and runs a page check, and only then changes the file.
 * LoadEntries turns the rows into typed values through DecodeRow. Errors travel as SQLite result
 * codes until OpenStoreDatabase sorts them into failure kinds. The connection is closed on failure
 * and after read-only use; otherwise the caller receives it open.
 */
#include "engine/store/store_database.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store_files.h"

namespace tov {
namespace {

using Kind = StoreOpenFailure::Kind;

// Runs a statement that answers one row and returns its first column as text
// (empty when there is no row).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  out.clear();
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    if (text) out = reinterpret_cast<const char*>(text);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  // Finalizing also ends the read this statement holds; left open, it would get in the way of the
  // later switch to WAL mode.
  sqlite3_finalize(stmt);
  return rc;
}

// Runs a statement and collects every row as texts.
int QueryRows(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>& rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rows.clear();
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const unsigned char* text = sqlite3_column_text(stmt, c);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Extended result codes keep the primary code in the low byte, so masking catches the whole group:
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class Layout { Blank, Ours, OursUnmarked, Foreign };

// The layout means something only when rc is SQLITE_OK; the reason is filled for Foreign and
// completes the error line.
struct Identity {
  int rc = SQLITE_OK;
  Layout layout = Layout::Foreign;
  std::string reason;
};

// The columns today's table has, as PRAGMA table_info lists them.
bool HasOurColumns(sqlite3* db) {
  std::vector<std::vector<std::string>> columns;
  if (QueryRows(db,
                "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid",
                columns) != SQLITE_OK) {
    return false;
  }
  // The value column is declared without a type, so that integers, floats, text and blobs keep the
  // storage class they were written with.
  const std::vector<std::vector<std::string>> ours = {
      {"key", "TEXT", "1", "1"}, {"type", "INTEGER", "1", "0"}, {"value", "", "0", "0"}};
  return columns == ours;
}

// Classifies the contents from the two header marks and the list of objects, without writing. The
// first failing query ends it, so the caller must look at rc before layout.
Identity Identify(sqlite3* db) {
  Identity id;
  std::string appText, versionText;
  if ((id.rc = QueryText(db, "PRAGMA application_id", appText)) != SQLITE_OK) return id;
  if ((id.rc = QueryText(db, "PRAGMA user_version", versionText)) != SQLITE_OK) return id;
  std::vector<std::vector<std::string>> objects;
  // The underscore is escaped because LIKE would otherwise let it match any character. Sorting by
  // name gives the error line built below a stable order.
  id.rc = QueryRows(db,
                    "SELECT type, name FROM sqlite_schema "
                    "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                    objects);
  if (id.rc != SQLITE_OK) return id;
  const long appId = std::atol(appText.c_str());
  const long version = std::atol(versionText.c_str());
  const bool onlyOurTable = objects.size() == 1 && objects[0][0] == "table" &&
                            objects[0][1] == "prefs" && HasOurColumns(db);

  // Our mark settles the owner but not the layout: with kStoreLayoutVersion at 1, a file marked 2
  // is refused. A marked file without objects can be set up like a new one.
  if (appId == kStoreApplicationId) {
    if (version > kStoreLayoutVersion) {
      id.reason = "was written by a newer version of the game (layout " + versionText + ")";
    } else if (objects.empty()) {
      id.layout = Layout::Blank;
    } else if (onlyOurTable) {
      id.layout = Layout::Ours;
    } else {
      id.reason = "carries the game's mark but not the layout of its store";
    }
    return id;
  }
  // Without our mark both numbers must be zero: a table that looks like ours under a nonzero
  // user_version still counts as foreign.
  if (appId == 0 && version == 0 && objects.empty()) {
    id.layout = Layout::Blank;
  } else if (appId == 0 && version == 0 && onlyOurTable) {
    id.layout = Layout::OursUnmarked;
  } else if (appId != 0) {
    id.reason = "is a database of another program (application id " + appText + ")";
  } else {
    std::string names;
    for (const auto& o : objects) names += (names.empty() ? "" : ", ") + o[0] + " " + o[1];
    id.reason = "is a database of another program (" +
                (names.empty() ? "user version " + versionText : names) + ")";
  }
  return id;
}

// Runs statements in one transaction; rolls back on failure.
int InTransaction(sqlite3* db, const std::string& sql) {
  // BEGIN IMMEDIATE takes the write lock at the start, so any wait for another writer comes before
  // the first change. sqlite3_exec stops at the first failing statement and then does not reach
  // COMMIT.
  int rc =
      sqlite3_exec(db, ("BEGIN IMMEDIATE; " + sql + "; COMMIT").c_str(), nullptr, nullptr, nullptr);
  // Some errors make SQLite roll back by itself. Autocommit is off while a transaction is open, so
  // this tells whether there is anything left to undo. The result of ROLLBACK is dropped to keep
  // the first error.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

std::string MarkSql() {
  return "PRAGMA application_id = " + std::to_string(kStoreApplicationId) +
         "; PRAGMA user_version = " + std::to_string(kStoreLayoutVersion);
}

std::optional<StoreValue> DecodeRow(sqlite3_stmt* row) {
  int type = sqlite3_column_int(row, 1);
  int storage = sqlite3_column_type(row, 2);
  if (type == kTypeInt && storage == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(row, 2);
    // SQLite integers have 64 bits: 2147483648 is one above the int32_t maximum and is turned down
    // here instead of wrapping to a negative number.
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
    // Asked after the pointer, since fetching the text can convert the value and change its
    // length. A zero-length blob comes back as a null pointer and gives an empty string.
    int size = sqlite3_column_bytes(row, 2);
    return StoreValue(std::string(static_cast<const char*>(bytes), bytes ? size : 0));
  }
  return std::nullopt;
}

// A row that cannot be decoded costs just that entry and a warning. When an error code is
// returned, the map may hold part of the rows and must not be used.
int LoadEntries(sqlite3* db, const std::string& path, StoreEntries& entries) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // Read as bytes: a key may hold a NUL.
    const char* key = static_cast<const char*>(sqlite3_column_blob(select, 0));
    std::string keyText(key ? key : "", key ? sqlite3_column_bytes(select, 0) : 0);
    if (auto value = DecodeRow(select)) {
      entries.insert_or_assign(std::move(keyText), std::move(*value));
    } else {
      Log::Warning("Store file '" + path + "': entry '" + keyText +
                   "' has a value of the wrong type; it reads as missing");
    }
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "file:" URI of a path, every byte outside the plain set percent-encoded.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  if (!path.empty() && path[0] != '/') uri += std::filesystem::current_path().string() + "/";
  static const char* kHex = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      // The high half of the byte comes first, then the low: '?' is 0x3F and becomes %3F, so a
      // question mark in the path cannot start the query part.
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + query;
}

std::uintmax_t SideFileSize(const std::string& path, const char* suffix) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path + suffix, ec);
  return ec ? 0 : size;
}

}  // namespace

std::string DescribeSqlite(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* detail = sqlite3_errmsg(db);
    // The detail is left out when it repeats the general text, or when a later successful call,
    // such as the ROLLBACK in InTransaction, has reset it.
    if (detail && text != detail && std::strcmp(detail, "not an error") != 0) {
      text += std::string(": ") + detail;
    }
    // What the operating system said, e.g. "No space left on device".
    const int error = sqlite3_system_errno(db);
    if (error != 0 && (rc & 0xff) != SQLITE_BUSY) text += std::string(": ") + std::strerror(error);
  }
  return text;
}

// The order of steps matters: those that change an existing file may run only after it has passed
// the checks. On success the caller owns the handle, which is null for a read-only open.
std::variant<StoreDatabase, StoreOpenFailure> OpenStoreDatabase(const std::string& path,
                                                                const StoreOpenOptions& options) {
  StoreDatabase d;
  auto failure = [&](Kind kind,
                     std::string reason) -> std::variant<StoreDatabase, StoreOpenFailure> {
    // sqlite3_close_v2 accepts null, so this also serves the checks made before the open. A failed
    // open usually still yields a handle that has to be closed.
    sqlite3_close_v2(d.db);
    return StoreOpenFailure{kind, std::move(reason)};
  };
  auto sqliteFailure = [&](int rc, const std::string& what) {
    return failure(IsDamage(rc) ? Kind::Damaged : Kind::Failed,
                   what + " (" + DescribeSqlite(d.db, rc) + ")");
  };

  const PathInfo info = InspectPath(path);
  if (info.error != 0) {
    return failure(Kind::Failed,
                   std::string("cannot be looked up (") + std::strerror(info.error) + ")");
  }
  if (info.kind != PathKind::Missing && info.kind != PathKind::Regular) {
    return failure(Kind::Refused,
                   std::string("is ") + PathKindText(info.kind) + ", not a store file");
  }

  std::string name = path;
  int flags = SQLITE_OPEN_READWRITE;
  if (info.kind == PathKind::Missing) {
    if (options.readOnly) return d;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec)
      return failure(Kind::Failed,
                     "cannot be created: its folder cannot be made (" + ec.message() + ")");
    // No link may appear between the look-up and the creation.
    flags |= SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    d.created = true;
  } else if (options.readOnly) {
    // With no -wal file (or an empty one) nothing waits in a WAL and nobody
    // is writing: immutable reads then leave no side files behind and need
    // no room on the disk.
    const bool inUse = SideFileSize(path, "-wal") > 0;
    name = FileUri(path, inUse ? "?mode=ro" : "?mode=ro&immutable=1");
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  }
  int rc = sqlite3_open_v2(name.c_str(), &d.db, flags,
                           options.vfs.empty() ? nullptr : options.vfs.c_str());
  if (rc != SQLITE_OK) return sqliteFailure(rc, "cannot be opened");
  sqlite3_extended_result_codes(d.db, 1);
  sqlite3_busy_timeout(d.db, options.busyTimeoutMs);
  // SQLite can fall back to a read-only connection without reporting an error when the file is
  // write-protected, so this has to be asked.
  if (!options.readOnly && sqlite3_db_readonly(d.db, "main") == 1) {
    return failure(Kind::Failed, "cannot be written (the file is read-only for this user)");
  }

  // Nothing is written before the file has proved to be ours and readable,
  // so a file refused or moved aside is exactly what was found.
  const Identity id = Identify(d.db);
  if (id.rc != SQLITE_OK) return sqliteFailure(id.rc, "cannot be read");
  if (id.layout == Layout::Foreign) return failure(Kind::Refused, id.reason);
  std::string answer;
  // quick_check answers with a single "ok" or with rows naming problems; QueryText keeps the first
  // row, which is enough for the error line.
  rc = QueryText(d.db, "PRAGMA quick_check", answer);
  if (rc != SQLITE_OK) return sqliteFailure(rc, "cannot be read");
  if (answer != "ok") return failure(Kind::Damaged, "is damaged (" + answer + ")");

  if (!options.readOnly) {
    rc = QueryText(d.db, "PRAGMA journal_mode=WAL", answer);
    if (rc != SQLITE_OK) return sqliteFailure(rc, "cannot be switched to WAL mode");
    // A switch that did not happen can show up as another mode in the answer rather than as an
    // error code.
    if (answer != "wal") {
      Log::Warning("Store file '" + path + "' cannot use WAL mode (journal mode is '" + answer +
                   "'); writes stay durable but slower");
    }
    // This setting belongs to the connection and is not kept in the file, so it is set on each
    // open for writing.
    rc = sqlite3_exec(d.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqliteFailure(rc, "cannot be set to synchronous writes");
    if (id.layout == Layout::Blank) {
      // Table and marks are committed together, so an interrupted setup leaves the file blank and
      // the next open for writing repeats it.
      rc = InTransaction(d.db, MarkSql() + "; " + kStoreTable);
      if (rc != SQLITE_OK) return sqliteFailure(rc, "cannot be set up as a store");
    } else if (id.layout == Layout::OursUnmarked) {
      // A store of an older build: marked now, or on a later open if the
      // disk refuses; its entries are read either way.
      rc = InTransaction(d.db, MarkSql());
      if (rc != SQLITE_OK) {
        Log::Warning("Store file '" + path + "' cannot be marked as the game's store (" +
                     DescribeSqlite(d.db, rc) + "); trying again next time");
      }
    }
  }
  // A blank file opened read-only has no prefs table to select from, so the entries stay empty.
  if (id.layout != Layout::Blank || !options.readOnly) {
    rc = LoadEntries(d.db, path, d.entries);
    if (rc != SQLITE_OK) return sqliteFailure(rc, "cannot be read");
  }
  if (options.readOnly) {
    sqlite3_close_v2(d.db);
    d.db = nullptr;
  }
  return d;
}

}  // namespace tov
