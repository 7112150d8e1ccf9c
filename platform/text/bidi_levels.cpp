/*
 * Resolves the direction of each code point with FriBidi and turns levels into display order.
 * ResolveBidi works on a whole paragraph in logical order; VisualOrder needs only levels, one per
 * item of a line, and returns indices into them.
 */
#include "platform/text/bidi_levels.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace tov {

namespace {

// Right-to-left letters and the explicit direction controls.
bool MayTurnRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

}  // namespace

BidiParagraph ResolveBidi(const char32_t* text, std::size_t length, bool preferRightToLeft) {
  BidiParagraph result;
  // These plain levels are also the answer for the early returns below.
  result.levels.assign(length, preferRightToLeft ? 1 : 0);
  result.rightToLeft = preferRightToLeft;
  if (length == 0) return result;
  // The shortcut holds only for a left-to-right preference; otherwise even plain digits need
  // levels worked out inside a right-to-left paragraph.
  if (!preferRightToLeft && std::none_of(text, text + length, MayTurnRightToLeft)) {
    return result;  // all left to right: nothing for FriBidi to do
  }

  std::vector<FriBidiChar> chars(text, text + length);
  std::vector<FriBidiCharType> types(length);
  std::vector<FriBidiBracketType> brackets(length);
  std::vector<FriBidiLevel> levels(length);
  const auto count = static_cast<FriBidiStrIndex>(length);
  fribidi_get_bidi_types(chars.data(), count, types.data());
  fribidi_get_bracket_types(chars.data(), count, types.data(), brackets.data());
  FriBidiParType direction = preferRightToLeft ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction,
                                          levels.data()) == 0) {
    return result;  // out of memory inside FriBidi: keep the plain direction
  }
  result.rightToLeft = FRIBIDI_IS_RTL(direction);
  for (std::size_t i = 0; i < length; ++i) {
    // FriBidi levels are signed, so negatives are raised to 0 before narrowing.
    result.levels[i] = static_cast<std::uint8_t>(std::max<int>(0, levels[i]));
  }
  return result;
}

std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& levels) {
  std::vector<std::size_t> order(levels.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (levels.empty()) return order;
  const std::uint8_t highest = *std::max_element(levels.begin(), levels.end());
  // 255 stands for no odd level found, in which case logical order is already display order.
  std::uint8_t lowestOdd = 255;
  for (const std::uint8_t level : levels) {
    if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
  }
  if (lowestOdd == 255) return order;
  // Levels 0 1 1 2 give: at 2 the last item alone is reversed, at 1 the last three, so the order
  // is 0 3 2 1.
  for (int level = highest; level >= lowestOdd; --level) {
    std::size_t i = 0;
    while (i < order.size()) {
      // Looked up through `order`, because earlier passes have already moved items.
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && levels[order[j]] >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

}  // namespace tov
