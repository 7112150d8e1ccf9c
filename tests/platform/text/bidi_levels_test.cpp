/*
 * Checks the two halves of right-to-left support through tables: turning embedding levels into a
 * visual order, and picking a paragraph's base direction from decoded text.
 */
#include "platform/text/bidi_levels.h"

#include <gtest/gtest.h>

#include "platform/text/utf8.h"

namespace tov {
namespace {

TEST(BidiLevelsTest, VisualOrderTable) {
  // Each row pairs levels with the logical index shown at each visual place. For {1, 2, 2, 1} the
  // whole line turns to 3 2 1 0, then the level 2 run turns back, giving 3 1 2 0.
  const std::pair<std::vector<std::uint8_t>, std::vector<std::size_t>> cases[] = {
      {{0, 0, 0}, {0, 1, 2}},
      {{1, 1, 1}, {2, 1, 0}},
      {{0, 1, 1, 0}, {0, 2, 1, 3}},
      // A number (level 2) inside right-to-left text keeps its own order.
      {{1, 2, 2, 1}, {3, 1, 2, 0}},
      {{0, 1, 2, 1, 0}, {0, 3, 2, 1, 4}},
      {{}, {}},
  };
  for (const auto& [levels, order] : cases) EXPECT_EQ(VisualOrder(levels), order);
}

TEST(BidiLevelsTest, BaseDirectionFromFirstStrongCharacterElseThePreference) {
  struct Case {
    const char* text;
    bool preferRtl;
    bool rtl;
  };
  const Case cases[] = {
      {"abc", false, false},    {"abc", true, false},   {"مرحبا", false, true},
      {"12 - 3", false, false}, {"12 - 3", true, true}, {"(مرحبا abc)", false, true},
  };
  for (const auto& c : cases) {
    const DecodedText decoded = DecodeUtf8(c.text);
    const BidiParagraph bidi =
        ResolveBidi(decoded.codePoints.data(), decoded.codePoints.size(), c.preferRtl);
    EXPECT_EQ(bidi.rightToLeft, c.rtl) << c.text;
    EXPECT_EQ(bidi.levels.size(), decoded.codePoints.size());
  }
}

}  // namespace
}  // namespace tov
