/*
 * Parses a picture size such as 1080x1920 into two sides. `size` is written only when both sides
 * pass, so a failed call leaves it as it was.
 */
#include "platform/sdl/size_arg.h"

#include <cctype>
#include <cstdlib>

namespace tov::sdl {
namespace {

bool ParseSide(const std::string& s, int& out) {
  // Six digits at most keep std::atoi within int; the digit check also rejects signs, spaces and a
  // second separator.
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  out = std::atoi(s.c_str());
  return out >= 1 && out <= kMaxPictureSide;
}

}  // namespace

bool ParseSizeArg(const std::string& text, glm::ivec2& size, std::string& error) {
  size_t sep = text.find_first_of("xX");
  size_t sepLength = 1;
  if (sep == std::string::npos) {
    sep = text.find("\xC3\x97");  // ×
    // This sign takes two bytes in UTF-8.
    sepLength = 2;
  }
  int w = 0, h = 0;
  if (sep == std::string::npos || !ParseSide(text.substr(0, sep), w) ||
      !ParseSide(text.substr(sep + sepLength), h)) {
    error = "size '" + text + "' is not WIDTHxHEIGHT with sides of 1 to " +
            std::to_string(kMaxPictureSide) + " pixels (e.g. 1080x1920)";
    return false;
  }
  size = {w, h};
  return true;
}

}  // namespace tov::sdl
