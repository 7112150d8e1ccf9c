#pragma once
#include <memory>

#include "engine/store/key_value_store.h"

namespace tov {

// The store the game's code reads and writes: one per process, chosen by the
// app at start-up (the SQLite file, or ":memory:"). Until one is set, a fresh
// memory store is used, so tests and tools never touch the player's file by accident.
class PlayerPrefs {
 public:
  static KeyValueStore& Store();
  // Takes ownership; the previous store is closed.
  static void SetStore(std::unique_ptr<KeyValueStore> store);
  // Replaces the store with an empty memory store (tests).
  static void UseFreshMemoryStore();

  static bool HasKey(std::string_view k) { return Store().HasKey(k); }
  static int GetInt(std::string_view k, int def = 0) { return Store().GetInt(k, def); }
  static float GetFloat(std::string_view k, float def = 0) { return Store().GetFloat(k, def); }
  static std::string GetString(std::string_view k, std::string_view def = {}) {
    return Store().GetString(k, def);
  }
  static void SetInt(std::string_view k, int v) { Store().SetInt(k, v); }
  static void SetFloat(std::string_view k, float v) { Store().SetFloat(k, v); }
  static void SetString(std::string_view k, std::string_view v) { Store().SetString(k, v); }
  static void DeleteKey(std::string_view k) { Store().DeleteKey(k); }
  static void DeleteAll() { Store().DeleteAll(); }
};

}  // namespace tov
