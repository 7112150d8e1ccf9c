/*
 * Tests line breaking at two levels: FindLineBreaks on bare code points, and TextShaper wrapping
 * shaped text to a width. In the fixture, Width measures a sample without a limit, Shape lays text
 * out within one, and LineTexts cuts the source by each line's byte range. The wrapping tests
 * measure their limits with the loaded font instead of using fixed pixel numbers, so they follow
 * the font's own advances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/line_breaks.h"
#include "platform/text/text_shaper.h"
#include "platform/text/utf8.h"
#include "tests/platform/text/text_test_helpers.h"

namespace tov {
namespace {

// The break opportunities of a text, written back into it as "|" (allowed)
// and "#" (mandatory) before the character they precede.
std::string MarkBreaks(std::string_view text) {
  const DecodedText decoded = DecodeUtf8(text);
  // breaks[i] is about the place before character i. A line feed's break is therefore marked on
  // the character after it, and "a\nb" becomes "a\n#b".
  const auto breaks = FindLineBreaks(decoded.codePoints.data(), decoded.codePoints.size());
  std::string out;
  for (std::size_t i = 0; i < decoded.codePoints.size(); ++i) {
    if (breaks[i] == LineBreak::Allowed) out += '|';
    if (breaks[i] == LineBreak::Mandatory) out += '#';
    AppendUtf8(out, decoded.codePoints[i]);
  }
  return out;
}

TEST(LineBreakTest, OpportunityTable) {
  // The rows cover the exceptions as well: "\r\n" is one break, not two, a hyphen before a digit
  // as in "x-5" allows none, and a no-break space joins its neighbours. A full stop or small kana
  // may not start a line, and a combining accent stays with its letter.
  const std::pair<const char*, const char*> cases[] = {
      {"one two  three", "one |two  |three"},
      {"well-known x-5 -3", "well-|known |x-5 |-3"},
      {"a\nb\r\nc", "a\n#b\r\n#c"},
      {"日本語", "日|本|語"},
      {"テスト。です", "テ|ス|ト。|で|す"},
      {"「日本」だ", "「日|本」|だ"},
      {"ちょっと", "ちょっ|と"},
      {"한국어 텍스트", "한국어 |텍스트"},
      {"Tiếng Việt", "Tiếng |Việt"},
      {"e\u0301 x", "e\u0301 |x"},
      {"+25\uFFFC more", "+25\uFFFC |more"},
      {"a\u200Bb", "a\u200B|b"},
      {"a\u00A0b", "a\u00A0b"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(MarkBreaks(text), expected) << text;
}

class LineBreakingTest : public ::testing::Test {
 protected:
  // The helpers share this one pixel size, so a width from Width can serve as a limit here. A
  // maxWidth of 0 means no limit.
  ShapedText Shape(std::string_view text, float maxWidth,
                   TextLanguage language = TextLanguage::English,
                   TextAlignment alignment = TextAlignment::Left) {
    ShapeOptions options;
    options.pixelSize = 20;
    options.maxWidth = maxWidth;
    options.language = language;
    options.alignment = alignment;
    return shaper.Shape(text, options);
  }
  // Reads the first line only, so the sample must not contain a line feed.
  float Width(std::string_view text, TextLanguage language = TextLanguage::English) {
    return Shape(text, 0, language).lines.at(0).width;
  }
  // The line ranges are byte offsets, so the source passed here must be the very string that was
  // shaped.
  static std::vector<std::string> LineTexts(const ShapedText& shaped, std::string_view source) {
    std::vector<std::string> out;
    for (const auto& line : shaped.lines) {
      out.emplace_back(source.substr(line.sourceBegin, line.sourceEnd - line.sourceBegin));
    }
    return out;
  }

  // The shaper is built on the library, and members are built in the order they are declared, so
  // fonts has to come first.
  FontLibrary fonts;
  TextShaper shaper{fonts};
};

TEST_F(LineBreakingTest, WrapsAtWordBoundaries) {
  const std::string text = "Watch ads to earn more coins";
  // The extra unit absorbs rounding: "Watch ads to" still fits, but there is no room for the next
  // word.
  const float maxWidth = Width("Watch ads to") + 1.0f;
  const auto shaped = Shape(text, maxWidth);
  const auto lines = LineTexts(shaped, text);
  ASSERT_EQ(lines.size(), 3u);
  // The space at the break still belongs to the line's source range, although its width is not
  // counted.
  EXPECT_EQ(lines[0], "Watch ads to ");
  EXPECT_EQ(lines[1], "earn more ");
  EXPECT_EQ(lines[2], "coins");
  for (const auto& line : shaped.lines) EXPECT_LE(line.width, maxWidth);
  // Trailing spaces take no room.
  EXPECT_NEAR(shaped.lines[0].width, Width("Watch ads to"), 0.5f);
}

TEST_F(LineBreakingTest, WithoutMaxWidthOnlyLineFeedsBreak) {
  const std::string text = "first line that is long\nsecond\n";
  const auto lines = LineTexts(Shape(text, 0), text);
  // The line feed itself is in no line's range, and the one at the end of the text opens an empty
  // third line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "first line that is long");
  EXPECT_EQ(lines[1], "second");
  EXPECT_EQ(lines[2], "");
}

TEST_F(LineBreakingTest, WordLongerThanTheLineBreaksBetweenClusters) {
  const std::string text = "Congratulations";
  const float maxWidth = Width("Congr") + 0.5f;
  const auto shaped = Shape(text, maxWidth);
  // The limit holds about five letters and the word has 15 with no break opportunity, so it takes
  // at least three lines.
  ASSERT_GE(shaped.lines.size(), 3u);
  std::string joined;
  for (const auto& line : LineTexts(shaped, text)) joined += line;
  EXPECT_EQ(joined, text);
  for (const auto& line : shaped.lines) EXPECT_LE(line.width, maxWidth);
}

TEST_F(LineBreakingTest, ConjunctsStayWholeWhenAWordIsForcedApart) {
  const std::string text = "क्षत्रियक्षत्रिय";
  const auto whole =
      testing::DistinctClusters(testing::AllGlyphs(Shape(text, 0, TextLanguage::Hindi)));
  const auto shaped = Shape(text, Width("क्षत्रि", TextLanguage::Hindi) + 0.5f, TextLanguage::Hindi);
  ASSERT_GE(shaped.lines.size(), 2u);
  // The unwrapped text gives the set of cluster starts. A line that begins anywhere else would
  // have cut a conjunct in two.
  for (const auto& line : shaped.lines) {
    EXPECT_TRUE(whole.count(line.sourceBegin))
        << "line starts inside a syllable at " << line.sourceBegin;
  }
}

TEST_F(LineBreakingTest, JapaneseBreaksBetweenCharactersButNotBeforeClosingMarks) {
  const std::string text = "今日はいい天気です。明日も晴れ。";
  const float charWidth = Width("今");
  for (int perLine = 2; perLine <= 7; ++perLine) {
    SCOPED_TRACE(perLine);
    const float maxWidth = charWidth * static_cast<float>(perLine) + 0.5f;
    const auto shaped = Shape(text, maxWidth, TextLanguage::Japanese);
    const auto lines = LineTexts(shaped, text);
    // The text has 16 characters, so at 5 to a line the integer division asks for at least 3
    // lines. Moving a character down to keep a full stop company can only add to that.
    EXPECT_GE(lines.size(), static_cast<std::size_t>(16 / perLine));
    std::string joined;
    for (const auto& line : lines) {
      // rfind with position 0 can only match at the start, so it returns 0 exactly when the line
      // begins with the mark.
      EXPECT_NE(line.rfind("。", 0), 0u) << "line starts with a full stop: " << line;
      joined += line;
    }
    EXPECT_EQ(joined, text);
  }
}

TEST_F(LineBreakingTest, ArabicLinesKeepReadingOrderTopToBottom) {
  const std::string text = "مرحبا بالعالم مرحبا";
  const auto shaped =
      Shape(text, Width("بالعالم", TextLanguage::Arabic) + 1.0f, TextLanguage::Arabic);
  ASSERT_EQ(shaped.lines.size(), 3u);
  EXPECT_EQ(shaped.lines[0].sourceBegin, 0u);
  for (const auto& line : shaped.lines) {
    // Glyphs are stored from left to right as drawn, so in a right-to-left line the source offsets
    // fall. Read backwards, they must rise.
    const auto clusters = testing::Clusters(line.glyphs);
    EXPECT_TRUE(std::is_sorted(clusters.rbegin(), clusters.rend()));
  }
}

TEST_F(LineBreakingTest, AlignmentPlacesLinesInTheBox) {
  const std::string text = "Spin now\nFree";
  const float box = 300.0f;
  for (const auto alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
    const auto shaped = Shape(text, box, TextLanguage::English, alignment);
    ASSERT_EQ(shaped.lines.size(), 2u);
    EXPECT_EQ(shaped.width, box);
    for (const auto& line : shaped.lines) {
      const float room = box - line.width;
      const float expected = alignment == TextAlignment::Left     ? 0.0f
                             : alignment == TextAlignment::Center ? room / 2
                                                                  : room;
      EXPECT_NEAR(line.x, expected, 0.01f);
    }
  }
  // Without a width the box is the widest line.
  const auto unbounded = Shape(text, 0, TextLanguage::English, TextAlignment::Right);
  EXPECT_EQ(unbounded.width, unbounded.lines[0].width);
  // "Free" is the shorter line, so it moves right by the difference between the two widths.
  EXPECT_NEAR(unbounded.lines[1].x, unbounded.lines[0].width - unbounded.lines[1].width, 0.01f);
}

TEST_F(LineBreakingTest, LineHeightFollowsFontMetricsAndSpacing) {
  ShapeOptions options;
  options.pixelSize = 20;
  const auto single = shaper.Shape("a\nb\nc", options);
  options.lineSpacing = 1.5f;
  const auto spaced = shaper.Shape("a\nb\nc", options);
  ASSERT_EQ(single.lines.size(), 3u);
  const FontFaceInfo& info = fonts.Info(single.lines[0].glyphs.at(0).faceId);
  // The metrics are fractions of the font size, with the descender counted as positive. Values of
  // 1.0, 0.3 and 0 would give 1.3 * 20 = 26 per line.
  const float natural = (info.ascender + info.descender + info.lineGap) * 20.0f;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(single.lines[i].height, natural, 0.01f);
    EXPECT_NEAR(single.lines[i].top, natural * static_cast<float>(i), 0.01f);
    EXPECT_GT(single.lines[i].baseline, single.lines[i].top);
    EXPECT_LT(single.lines[i].baseline, single.lines[i].top + single.lines[i].height);
  }
  EXPECT_NEAR(single.height, 3 * natural, 0.01f);
  EXPECT_NEAR(spaced.height, 1.5f * single.height, 0.01f);
}

}  // namespace
}  // namespace tov
