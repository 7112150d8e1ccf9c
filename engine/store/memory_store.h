#pragma once
#include <map>
#include <mutex>

#include "engine/store/key_value_store.h"

namespace tov {

// A store that lives only as long as the object: for tests and for the
// ":memory:" store path.
class MemoryStore : public KeyValueStore {
 public:
  std::optional<StoreValue> Find(std::string_view key) const override;
  void Put(std::string_view key, const StoreValue& value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, StoreValue, std::less<>> entries_;
};

}  // namespace tov
