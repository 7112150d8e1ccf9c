#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tov {

enum class StoreValueType { Int, Float, String };

// One stored value. The alternative held is the entry's type.
using StoreValue = std::variant<int32_t, float, std::string>;

StoreValueType TypeOf(const StoreValue& value);
const char* StoreValueTypeName(StoreValueType type);  // "int", "float", "string"

// The game's persistent preferences: named entries holding an int32, a float
// or a string.
//
// Type rules:
//  - A key holds exactly one typed value. Writing a value of another type
//    replaces the entry, type included (SetFloat("x") after SetInt("x") leaves a
//    float).
//  - A typed read of a key that holds another type returns the caller's
//    default, exactly as if the key were absent; there is no conversion between
//    int, float and text. HasKey is true for a key of any type.
//  - Keys are arbitrary byte strings (the empty key is a key like any other).
//
// Writes take effect at once; what "at once" means for durability is up to the
// implementation (SqliteStore commits every write before returning). Writes
// that belong together (the keys of one win) go between BeginBatch and
// EndBatch, best through a StoreBatch: they reach the file in one transaction,
// all or none. Reads inside a batch see its writes.
// Implementations are safe to call from several threads.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  bool HasKey(std::string_view key) const { return Find(key).has_value(); }
  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;

  void SetInt(std::string_view key, int32_t value) { Put(key, StoreValue(value)); }
  void SetFloat(std::string_view key, float value) { Put(key, StoreValue(value)); }
  void SetString(std::string_view key, std::string_view value) {
    Put(key, StoreValue(std::string(value)));
  }

  // The entry with its type, or nullopt when the key is absent.
  virtual std::optional<StoreValue> Find(std::string_view key) const = 0;
  virtual void Put(std::string_view key, const StoreValue& value) = 0;
  // Deleting an absent key does nothing.
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key, in byte order.
  virtual std::vector<std::string> Keys() const = 0;

  // Batches nest; the outermost EndBatch writes.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

  // Why changes of this session are not safely kept, naming the file and the
  // reason (a refused write still waiting, a store that could only run in
  // memory); empty when every change is saved or the store keeps nothing by
  // design (a memory store chosen as such).
  virtual std::string SaveProblem() const { return {}; }
};

// Groups the writes of one game event for as long as it lives.
class StoreBatch {
 public:
  explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
  ~StoreBatch() { store_.EndBatch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  KeyValueStore& store_;
};

// A stored value as text for listings: ints in decimal, floats with enough
// digits to read back exactly, strings as they are.
std::string StoreValueToText(const StoreValue& value);

}  // namespace tov
