#include "engine/scene/json_document.h"

#include <fstream>
#include <sstream>

namespace tov {
namespace {

// Byte offset of the first bracket that opens level limit + 1, or npos. The
// parser itself keeps its own stack, but copying, printing and comparing a
// parsed value recurse once per level, so a hostile file could overflow the
// stack long after it parsed.
size_t TooDeepAt(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// "file:line:column" of a byte offset.
std::string Where(std::string_view text, const std::string& file, size_t at) {
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return file + ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
}

}  // namespace

JsonDocument ReadJsonFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return JsonDocument::Failure(path, "cannot read the file");
  std::stringstream text;
  text << f.rdbuf();
  return ParseJsonText(text.str(), path);
}

JsonDocument ParseJsonText(std::string_view text, std::string file) {
  if (size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string_view::npos)
    return JsonDocument::Failure(file, Where(text, file, at) + ": arrays and objects nested " +
                                           "deeper than " + std::to_string(kMaxJsonDepth) +
                                           " levels");
  try {
    JsonDocument d;
    d.data = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    d.file = std::move(file);
    return d;
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1 and points at the last character read.
    size_t at = e.byte > 0 ? std::min<size_t>(e.byte - 1, text.size()) : 0;
    std::string what = e.what();
    // Drop the library's "[json.exception...] parse error at line L, column C: " prefix.
    if (size_t p = what.find("column "); p != std::string::npos)
      if (size_t colon = what.find(": ", p); colon != std::string::npos)
        what = what.substr(colon + 2);
    return JsonDocument::Failure(file, Where(text, file, at) + ": " + what);
  } catch (const std::exception& e) {
    return JsonDocument::Failure(file, file + ": " + e.what());
  }
}

}  // namespace tov
