/*
 * Holds the store in a function-local static, built as a memory store on first use, so Store has
 * an object to return before SetStore is called.
 */
#include "engine/store/player_prefs.h"

#include "engine/store/memory_store.h"

namespace tov {
namespace {
std::unique_ptr<KeyValueStore>& Current() {
  static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
  return store;
}
}  // namespace

KeyValueStore& PlayerPrefs::Store() {
  return *Current();
}

void PlayerPrefs::SetStore(std::unique_ptr<KeyValueStore> store) {
  // Null is ignored because Store dereferences the pointer unchecked.
  if (store) Current() = std::move(store);
}

void PlayerPrefs::UseFreshMemoryStore() {
  Current() = std::make_unique<MemoryStore>();
}

}  // namespace tov
