#pragma once
// A parsed JSON file together with the name used for it in messages.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tov {

struct JsonDocument {
  std::shared_ptr<const nlohmann::json> data;  // null when loading or parsing failed
  std::string file;                            // e.g. "levels/Mode0/Level 12.json"
  std::string error;                           // why data is null

  explicit operator bool() const { return data != nullptr; }
  const nlohmann::json& operator*() const { return *data; }
  const nlohmann::json* operator->() const { return data.get(); }

  static JsonDocument Failure(std::string file, std::string error) {
    JsonDocument d;
    d.file = std::move(file);
    d.error = std::move(error);
    return d;
  }
};

// Arrays and objects may nest this deep in a content file (a level's object
// tree takes two levels per generation of children; see kMaxObjectDepth).
inline constexpr size_t kMaxJsonDepth = 1000;

// Parses text as strict JSON. Syntax errors read "file:line:column: what".
JsonDocument ParseJsonText(std::string_view text, std::string file);
// Reads and parses a file outside the content folder (a level file named on
// the command line, a test's data), named by its path in messages.
JsonDocument ReadJsonFile(const std::string& path);

}  // namespace tov
