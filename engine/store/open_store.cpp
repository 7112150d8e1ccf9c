/*
 * Chooses the file that holds the preferences and opens it for play or for looking. OpenStore
 * falls back to a memory store that carries the failure text, while OpenStoreForReading copies the
 * entries into a MemoryStore and reports failure to its caller. Both turn an empty path into the
 * default one, found from the environment and then the password database.
 */
#include "engine/store/open_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace tov {
namespace {

constexpr const char* kStoreRelative = "tovarin/prefs.sqlite3";

bool Set(const char* value) {
  return value && *value;
}

std::string HomeFromPasswd() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit, hence the fixed size.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, and then leaves found null. The strings
  // of the entry lie in buffer, so the folder is copied into the returned string before buffer
  // goes away.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      Set(found->pw_dir)) {
    return found->pw_dir;
  }
  return {};
}

// The store of a session whose file could not be used.
class InMemoryInstead : public MemoryStore {
 public:
  // The problem is set once here and not changed later, so SaveProblem reads it without a lock.
  explicit InMemoryInstead(std::string problem) : problem_(std::move(problem)) {}
  std::string SaveProblem() const override { return problem_; }

 private:
  std::string problem_;
};

}  // namespace

// With "/data" and any home the result is "/data/tovarin/prefs.sqlite3"; with "data" the first
// test fails and home decides.
std::string DefaultStorePathFor(const char* xdgDataHome, const char* home) {
  // Relative XDG paths are invalid and must be ignored.
  if (Set(xdgDataHome) && xdgDataHome[0] == '/') {
    return std::string(xdgDataHome) + "/" + kStoreRelative;
  }
  if (Set(home)) return std::string(home) + "/.local/share/" + kStoreRelative;
  return "tovarin-prefs.sqlite3";
}

std::string DefaultStorePath() {
  const char* home = std::getenv("HOME");
  std::string passwdHome;
  if (!Set(home)) {
    passwdHome = HomeFromPasswd();
    // passwdHome is declared outside this block so that the pointer stays valid for the call
    // below. When no folder was found it points to an empty text, which counts as unset.
    home = passwdHome.c_str();
  }
  return DefaultStorePathFor(std::getenv("XDG_DATA_HOME"), home);
}

std::unique_ptr<KeyValueStore> OpenStore(std::string_view path) {
  if (path == kMemoryStorePath) return std::make_unique<MemoryStore>();
  std::string file = path.empty() ? DefaultStorePath() : std::string(path);
  std::string error;
  // On failure, Open has already logged the reason and put it in error, with the file's name.
  if (auto store = SqliteStore::Open(file, StoreOpenOptions{}, &error)) return store;
  Log::Error("Preferences of this session are kept in memory only and will be lost at exit");
  return std::make_unique<InMemoryInstead>(error + "; changes are kept in memory only");
}

std::unique_ptr<KeyValueStore> OpenStoreForReading(std::string_view path, std::string& error) {
  auto copy = std::make_unique<MemoryStore>();
  if (path == kMemoryStorePath) return copy;
  std::string file = path.empty() ? DefaultStorePath() : std::string(path);
  StoreOpenOptions options;
  options.readOnly = true;
  auto result = OpenStoreDatabase(file, options);
  if (const auto* failure = std::get_if<StoreOpenFailure>(&result)) {
    error = "Store file '" + file + "' " + failure->reason;
    return nullptr;
  }
  for (const auto& [key, value] : std::get<StoreDatabase>(result).entries) copy->Put(key, value);
  return copy;
}

}  // namespace tov
