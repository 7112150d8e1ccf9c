/*
 * Keeps entries in a sorted map, with one mutex taken by each operation for its whole length. Find
 * and Keys hand out copies, so a caller holds nothing that a later write could change.
 */
#include "engine/store/memory_store.h"

namespace tov {

std::optional<StoreValue> MemoryStore::Find(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // The map's std::less<> compares the string_view with the keys directly, so a lookup builds no
  // temporary string.
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

void MemoryStore::Put(std::string_view key, const StoreValue& value) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

void MemoryStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

void MemoryStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::vector<std::string> MemoryStore::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, value] : entries_) keys.push_back(key);
  return keys;
}

}  // namespace tov
