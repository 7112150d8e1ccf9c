#include "engine/scene/json_document.h"

#include <fstream>
#include <sstream>

namespace tov {

JsonDocument ReadJsonFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return JsonDocument::Failure(path, "cannot read the file");
  std::stringstream text;
  text << f.rdbuf();
  return ParseJsonText(text.str(), path);
}

JsonDocument ParseJsonText(std::string_view text, std::string file) {
  try {
    JsonDocument d;
    d.data = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    d.file = std::move(file);
    return d;
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1 and points at the last character read.
    size_t at = e.byte > 0 ? std::min<size_t>(e.byte - 1, text.size()) : 0;
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at; ++i)
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    size_t column = at - lineStart + 1;
    std::string what = e.what();
    // Drop the library's "[json.exception...] parse error at line L, column C: " prefix.
    if (size_t p = what.find("column "); p != std::string::npos)
      if (size_t colon = what.find(": ", p); colon != std::string::npos)
        what = what.substr(colon + 2);
    return JsonDocument::Failure(
        file, file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
  } catch (const std::exception& e) {
    return JsonDocument::Failure(file, file + ": " + e.what());
  }
}

}  // namespace tov
