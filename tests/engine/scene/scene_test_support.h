/*
 * Provides the fixture folder, a scope that switches the content root for a test, and a recursive
 * JSON comparison that reports the path of the first difference.
 */
#pragma once
// Shared set-up of the scene tests: the fixture content folder and a JSON
// comparison that allows for float rounding.
#include <source_dir.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/resources.h"

namespace tov::scene_test {

inline std::filesystem::path DataDir() {
  return std::filesystem::path(TOVARIN_SOURCE_DIR) / "tests/engine/scene/data";
}

// Points Resources at the fixture content for the lifetime of the object.
class ContentRootScope {
 public:
  explicit ContentRootScope(std::filesystem::path root = DataDir() / "content") {
    Resources::SetContentRoot(std::move(root));
  }
  // Resets the root to an empty path, not to the previous one, so scopes must not be nested.
  // Copying is disabled because a copy's destructor would reset the root early.
  ~ContentRootScope() { Resources::SetContentRoot({}); }
  ContentRootScope(const ContentRootScope&) = delete;
  ContentRootScope& operator=(const ContentRootScope&) = delete;
};

inline ::testing::AssertionResult JsonNear(const nlohmann::json& a, const nlohmann::json& b,
                                           const std::string& at = "") {
  // Numbers are handled before types are compared, because the library gives 2 and 2.0 different
  // types.
  if (a.is_number() && b.is_number()) {
    if (std::abs(a.get<double>() - b.get<double>()) <= 1e-3) return ::testing::AssertionSuccess();
  } else if (a.type() != b.type()) {
  } else if (a.is_array() || a.is_object()) {
    // With equal sizes, finding each key of `a` in `b` proves that the key sets match.
    if (a.size() == b.size()) {
      if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
          if (auto r = JsonNear(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
      } else {
        for (auto it = a.begin(); it != a.end(); ++it) {
          if (!b.contains(it.key()))
            return ::testing::AssertionFailure() << at << "." << it.key() << " missing";
          if (auto r = JsonNear(*it, b[it.key()], at + "." + it.key()); !r) return r;
        }
      }
      return ::testing::AssertionSuccess();
    }
  } else if (a == b) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " vs " << b.dump();
}

}  // namespace tov::scene_test
