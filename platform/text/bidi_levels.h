#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tov {

// Embedding levels (odd = right to left) of one paragraph, from FriBidi.
struct BidiParagraph {
  std::vector<std::uint8_t> levels;  // one per code point
  bool rightToLeft = false;          // the paragraph's base direction
};

// `preferRightToLeft` decides the base direction of a paragraph with no strong
// character (digits or punctuation only); otherwise the first strong one does.
BidiParagraph ResolveBidi(const char32_t* text, std::size_t length, bool preferRightToLeft);

// Left-to-right display order of items (runs of one line) with these levels:
// from the highest level down to the lowest odd one, every stretch at that
// level or above is reversed.
std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& levels);

}  // namespace tov
