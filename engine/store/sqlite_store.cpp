/*
 * Keeps all entries in memory and writes changes through to an SQLite file. Reads are answered
 * from entries_ alone; a write changes entries_ first, notes the key in waiting_ (or sets
 * waitingDeleteAll_), then calls Flush, which writes everything waiting in one transaction unless
 * a batch is open. A failed write leaves the notes in place, so the next Flush tries them again
 * together with newer changes. The entries, the notes, the batch depth and the last error are
 * shared under mutex_.
 */
#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <cmath>
#include <variant>

#include "engine/core/log.h"
#include "engine/store/store_files.h"

namespace tov {
namespace {

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Pointer that is never null, so that an empty text binds as "" and not NULL.
const char* TextPointer(std::string_view text) {
  return text.data() ? text.data() : "";
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // SQLITE_STATIC makes SQLite use the caller's bytes without a copy, so the key must stay alive
  // and unchanged until Step has run the statement.
  sqlite3_bind_text(statement, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Fills parameters 2 (type) and 3 (value); BindKey fills parameter 1, and both must run before
// Step.
void BindValue(sqlite3_stmt* upsert, const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(upsert, 2, kTypeInt);
    sqlite3_bind_int(upsert, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert, 2, kTypeFloat);
    // SQLite cannot store NaN and puts NULL in its place, so NULL is bound outright; the type
    // column still marks the row as a float.
    if (std::isnan(*f)) {
      sqlite3_bind_null(upsert, 3);
    } else {
      sqlite3_bind_double(upsert, 3, *f);
    }
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_int(upsert, 2, kTypeString);
    sqlite3_bind_text(upsert, 3, TextPointer(s), static_cast<int>(s.size()), SQLITE_STATIC);
  }
}

std::string Quoted(std::string_view key) {
  std::string text(1, '\'');
  text.append(key);
  text += '\'';
  return text;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, int busyTimeoutMs) {
  StoreOpenOptions options;
  options.busyTimeoutMs = busyTimeoutMs;
  return Open(path, options);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path,
                                               const StoreOpenOptions& givenOptions,
                                               std::string* error) {
  StoreOpenOptions options = givenOptions;
  // This store has to write, so a read-only request from the caller is overridden.
  options.readOnly = false;
  const std::string subject = "Store file '" + path + "' ";
  auto refuse = [&](const std::string& reason) -> std::unique_ptr<SqliteStore> {
    Log::Error(subject + reason + "; no file store this session");
    if (error) *error = subject + reason;
    return nullptr;
  };

  auto result = OpenStoreDatabase(path, options);
  if (const auto* failure = std::get_if<StoreOpenFailure>(&result)) {
    // Only a damaged file is moved aside. Any other failure leaves the file untouched and ends in
    // a refusal.
    if (failure->kind != StoreOpenFailure::Kind::Damaged) return refuse(failure->reason);
    const PathInfo info = InspectPath(path);
    if (info.kind != PathKind::Regular || info.link) {
      return refuse(failure->reason + " and is reached through a link, so it stays where it is");
    }
    std::string moveError;
    auto target = MoveAside(path, moveError);
    if (!target) return refuse(failure->reason + " and cannot be moved aside (" + moveError + ")");
    Log::Error(subject + failure->reason + "; moved it to '" + *target +
               "' and started with an empty store");
    // The path is free after the move, so this open starts anew. A second failure is refused
    // whatever its kind, which keeps this from moving files in a loop.
    result = OpenStoreDatabase(path, options);
    if (const auto* again = std::get_if<StoreOpenFailure>(&result)) return refuse(again->reason);
  }

  StoreDatabase& database = std::get<StoreDatabase>(result);
  const bool created = database.created;
  // From here the store owns the connection, so returning early below closes it through the
  // destructor.
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, std::move(database)));
  if (!store->Prepare()) {
    return refuse("cannot prepare its statements (" +
                  DescribeSqlite(store->db_, sqlite3_errcode(store->db_)) + ")");
  }
  if (created) SyncFolderOf(path);
  return store;
}

SqliteStore::SqliteStore(std::string path, StoreDatabase database)
    : path_(std::move(path)), db_(database.db), entries_(std::move(database.entries)) {}

bool SqliteStore::Prepare() {
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kUpsert, &upsert_}, {kDelete, &delete_}, {kDeleteAll, &deleteAll_}};
  for (auto [sql, target] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr) != SQLITE_OK) {
      return false;
    }
  }
  return true;
}

SqliteStore::~SqliteStore() {
  {
    std::lock_guard lock(mutex_);
    // Flush does nothing while a batch is open; resetting the depth lets the entries of an
    // unfinished batch be written too.
    batchDepth_ = 0;
    Flush("write the waiting entries before closing");
  }
  // The statements belong to the connection and are finalized before it is closed.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  sqlite3_close_v2(db_);
}

int SqliteStore::FailedWrites() const {
  std::lock_guard lock(mutex_);
  return failedWrites_;
}

int SqliteStore::UnsavedEntries() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(waiting_.size()) + (waitingDeleteAll_ ? 1 : 0);
}

std::string SqliteStore::SaveProblem() const {
  std::lock_guard lock(mutex_);
  if (waiting_.empty() && !waitingDeleteAll_) return {};
  // A waiting delete-all counts as one change: with two waiting keys the text says 3 changes.
  const size_t n = waiting_.size() + (waitingDeleteAll_ ? 1 : 0);
  return "Store file '" + path_ + "': " + std::to_string(n) +
         (n == 1 ? " change is" : " changes are") + " not saved (" + lastError_ + ")";
}

// Runs a statement that returns no rows and readies it for reuse, whether it succeeded or not.
// Clearing the bindings drops the pointers to the caller's text, and SQLITE_DONE becomes SQLITE_OK
// so that callers test for one success code.
int SqliteStore::Step(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStore::WriteWaiting() {
  // IMMEDIATE takes the write lock at the start, so a file locked by another writer is noticed
  // before any row is touched.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // Must come before the keys: after DeleteAll and then Put of "a", the table is emptied first and
  // "a" is inserted afterwards.
  if (rc == SQLITE_OK && waitingDeleteAll_) rc = Step(deleteAll_);
  for (auto key = waiting_.begin(); rc == SQLITE_OK && key != waiting_.end(); ++key) {
    // waiting_ holds keys only, and the value is looked up now. Two Puts of one key in a batch
    // therefore write the last value, and a key no longer in entries_ becomes a delete.
    auto entry = entries_.find(*key);
    if (entry != entries_.end()) {
      BindKey(upsert_, *key);
      BindValue(upsert_, entry->second);
      rc = Step(upsert_);
    } else {
      BindKey(delete_, *key);
      rc = Step(delete_);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Read before the ROLLBACK, which would replace the connection's error message.
    lastError_ = DescribeSqlite(db_, rc);
    // Autocommit is on again when BEGIN failed or SQLite has already rolled back by itself, and
    // then there is nothing to undo.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

// Expects the caller to hold mutex_. The cause completes the "cannot ..." message of a failed
// write.
void SqliteStore::Flush(std::string_view cause) {
  if (batchDepth_ > 0 || (waiting_.empty() && !waitingDeleteAll_)) return;
  if (WriteWaiting() == SQLITE_OK) {
    // A text left in lastError_ means an earlier write failed, so the recovery is logged once and
    // the text cleared.
    if (!lastError_.empty()) {
      Log::Info("Store file '" + path_ + "': the changes that waited are saved now");
      lastError_.clear();
    }
    waiting_.clear();
    waitingDeleteAll_ = false;
    return;
  }
  ++failedWrites_;
  const size_t n = waiting_.size() + (waitingDeleteAll_ ? 1 : 0);
  Log::Error("Store file '" + path_ + "': cannot " + std::string(cause) + " (" + lastError_ +
             "); the session keeps " + (n == 1 ? "the change" : std::to_string(n) + " changes") +
             " and tries again with the next write");
}

std::optional<StoreValue> SqliteStore::Find(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

void SqliteStore::Put(std::string_view key, const StoreValue& value) {
  std::lock_guard lock(mutex_);
  entries_.insert_or_assign(std::string(key), value);
  waiting_.emplace(key);
  Flush("write " + Quoted(key));
}

void SqliteStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  // Written even for a key missing here: the file may hold a row that was
  // ignored at open for its wrong type.
  waiting_.emplace(key);
  Flush("delete " + Quoted(key));
}

void SqliteStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  // Keys noted earlier need no write of their own, since the whole table is emptied; keys put
  // after this are noted anew.
  waiting_.clear();
  waitingDeleteAll_ = true;
  Flush("delete every entry");
}

std::vector<std::string> SqliteStore::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, value] : entries_) keys.push_back(key);
  return keys;
}

void SqliteStore::BeginBatch() {
  std::lock_guard lock(mutex_);
  ++batchDepth_;
}

void SqliteStore::EndBatch() {
  std::lock_guard lock(mutex_);
  // An EndBatch without a BeginBatch leaves the depth at 0. With two nested batches the inner end
  // goes from 2 to 1 and Flush returns at once; the outer end reaches 0 and writes.
  if (batchDepth_ > 0) --batchDepth_;
  Flush("write a batch of " + std::to_string(waiting_.size()) + " entries");
}

}  // namespace tov
