#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/key_value_store.h"

namespace tov {

// Path of the memory store.
inline constexpr std::string_view kMemoryStorePath = ":memory:";

// Where the game keeps its preferences by default:
// $XDG_DATA_HOME/tovarin/prefs.sqlite3, or ~/.local/share/tovarin/prefs.sqlite3
// when XDG_DATA_HOME is unset, empty or relative. With no home folder at all
// it falls back to "tovarin-prefs.sqlite3" in the working folder.
std::string DefaultStorePath();
// The same rule on given values (null or empty = unset), for tests.
std::string DefaultStorePathFor(const char* xdgDataHome, const char* home);

// Opens the store at `path`: ":memory:" gives a MemoryStore, an empty path the
// default file, anything else an SqliteStore on that file. Never fails: when
// the file cannot be used (see SqliteStore::Open), an error is logged and the
// session runs on a memory store whose SaveProblem() names the file and why.
std::unique_ptr<KeyValueStore> OpenStore(std::string_view path);

// A copy of the entries of the store at `path`, for looking only: nothing is
// created, moved or changed, not even side files. A missing file reads as an
// empty store; a file that cannot be read as our store gives nullptr and the
// reason in `error`.
std::unique_ptr<KeyValueStore> OpenStoreForReading(std::string_view path, std::string& error);

}  // namespace tov
