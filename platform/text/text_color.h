#pragma once
#include <cstdint>

namespace tov {

// 8-bit straight-alpha colour of a run of text.
struct TextColor {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  friend bool operator==(const TextColor&, const TextColor&) = default;
};

}  // namespace tov
