/*
 * Shapes strings in many scripts and checks which glyphs come out, from which face and in what
 * order. The fixture's Shape helper returns lines of glyphs, AllGlyphs flattens them in visual
 * order, left to right, and the cluster of a glyph is the byte offset of the text it draws.
 * Comparing clusters with byte positions therefore shows reordering, joining and syllable
 * grouping. Some tests also rasterize the glyphs, to see that there is ink and where it sits.
 */
#include "platform/text/text_shaper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/glyph_rasterizer.h"
#include "platform/text/utf8.h"
#include "tests/platform/text/text_test_helpers.h"

namespace tov {
namespace {

using testing::AllGlyphs;
using testing::Clusters;
using testing::DistinctClusters;

// The shaper is constructed from the font library, so fonts must stay declared before it: members
// are built in order and destroyed in reverse. The tests look up face ids in this same library.
// GoogleTest makes a new fixture for each test, so no shaping state passes between them.
class TextShaperTest : public ::testing::Test {
 protected:
  // Sets the size and the language; other options keep their defaults.
  ShapedText Shape(std::string_view text, TextLanguage language, int pixelSize = 32) {
    ShapeOptions options;
    options.pixelSize = pixelSize;
    options.language = language;
    return shaper.Shape(text, options);
  }

  FontLibrary fonts;
  TextShaper shaper{fonts};
};

TEST_F(TextShaperTest, ArabicLettersJoinAndRunRightToLeft) {
  const std::string word = "مرحبا";
  const auto glyphs = AllGlyphs(Shape(word, TextLanguage::Arabic));
  const DecodedText letters = DecodeUtf8(word);
  ASSERT_EQ(glyphs.size(), letters.codePoints.size());

  // Visual order, left to right, is the reverse of reading order.
  const auto clusters = Clusters(glyphs);
  // Sorted when read backwards means falling from left to right. The five letters take two bytes
  // each, so the clusters read 8, 6, 4, 2, 0.
  EXPECT_TRUE(std::is_sorted(clusters.rbegin(), clusters.rend()));
  EXPECT_EQ(clusters.front(), letters.byteOffsets.back());
  EXPECT_EQ(clusters.back(), 0u);

  // Every letter of this word is in a joined form: none matches its form alone.
  for (const ShapedGlyph& glyph : glyphs) {
    // The cluster is a byte offset, so its position in byteOffsets is also the index of the letter
    // in codePoints. That letter is then shaped by itself to get the form it has without
    // neighbours.
    std::string letter;
    const auto at =
        std::find(letters.byteOffsets.begin(), letters.byteOffsets.end(), glyph.cluster);
    ASSERT_NE(at, letters.byteOffsets.end());
    AppendUtf8(letter,
               letters.codePoints[static_cast<std::size_t>(at - letters.byteOffsets.begin())]);
    const auto alone = AllGlyphs(Shape(letter, TextLanguage::Arabic));
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NE(alone[0].glyphId, 0u);
    EXPECT_NE(glyph.glyphId, alone[0].glyphId) << "letter at byte " << glyph.cluster;
    EXPECT_TRUE(glyph.rightToLeft);
    EXPECT_EQ(fonts.Info(glyph.faceId).familyName, "Noto Sans Arabic");
  }
}

TEST_F(TextShaperTest, ArabicWithLatinDigitsDrawsBoth) {
  // "Level 12" in Arabic: the number keeps its left-to-right order and sits to
  // the left of the word in this right-to-left line.
  const std::string text = "المستوى 12";
  const auto shaped = Shape(text, TextLanguage::Arabic);
  EXPECT_EQ(shaped.missingCount, 0);
  const auto glyphs = AllGlyphs(shaped);
  ASSERT_GE(glyphs.size(), 4u);
  for (const auto& glyph : glyphs) {
    EXPECT_NE(glyph.faceId, kNoFace);
    EXPECT_NE(glyph.glyphId, 0u);
  }
  // Seven two-byte letters and a space put '1' at byte 15 and '2' at byte 16. From left to right
  // the clusters start 15, 16 and end with 0, the first letter of the word.
  const std::uint32_t one = static_cast<std::uint32_t>(text.find('1'));
  const std::uint32_t two = static_cast<std::uint32_t>(text.find('2'));
  EXPECT_EQ(glyphs[0].cluster, one);
  EXPECT_EQ(glyphs[1].cluster, two);
  EXPECT_FALSE(glyphs[0].rightToLeft);
  EXPECT_EQ(glyphs.back().cluster, 0u);
}

TEST_F(TextShaperTest, LatinTextWithLatinLettersInArabicLayout) {
  // Latin letters inside an Arabic interface come from the Latin face.
  const std::string text = "x2 مرحبا";
  const auto glyphs = AllGlyphs(Shape(text, TextLanguage::Arabic));
  // Guards against a pass by default: without a glyph at byte 0 the family check in the loop would
  // not run.
  bool sawLatin = false;
  for (const auto& glyph : glyphs) {
    EXPECT_NE(glyph.glyphId, 0u);
    if (glyph.cluster == 0) {
      sawLatin = true;
      EXPECT_EQ(fonts.Info(glyph.faceId).familyName, "Noto Sans");
    }
  }
  EXPECT_TRUE(sawLatin);
}

TEST_F(TextShaperTest, ArabicWordInsideEnglishReadsRightToLeftInPlace) {
  const std::string text = "Level مرحبا end";
  const auto glyphs = AllGlyphs(Shape(text, TextLanguage::English));
  const std::uint32_t arabicBegin = static_cast<std::uint32_t>(text.find("م"));
  const std::uint32_t arabicEnd = static_cast<std::uint32_t>(text.find(" end"));
  // Sorts the clusters into two lists by byte range while keeping their visual order: the Latin
  // ones must rise and the Arabic ones must fall.
  std::vector<std::uint32_t> latin, arabic;
  for (const auto& glyph : glyphs) {
    (glyph.cluster >= arabicBegin && glyph.cluster < arabicEnd ? arabic : latin)
        .push_back(glyph.cluster);
  }
  EXPECT_TRUE(std::is_sorted(latin.begin(), latin.end()));
  EXPECT_TRUE(std::is_sorted(arabic.rbegin(), arabic.rend()));
  // The Arabic word sits between "Level " and " end".
  const auto clusters = Clusters(glyphs);
  // arabic.front() is the leftmost Arabic glyph, so the last letter of the word. It must have
  // index 6, after one glyph for each character of "Level ".
  const auto firstArabic = std::find(clusters.begin(), clusters.end(), arabic.front());
  EXPECT_EQ(static_cast<std::size_t>(firstArabic - clusters.begin()), std::string("Level ").size());
  EXPECT_EQ(clusters.back(), text.size() - 1);
}

TEST_F(TextShaperTest, NumberAfterArabicWordJoinsTheArabicRun) {
  // After an Arabic letter a European number counts as an Arabic one, so in
  // "Level <arabic> 5" the 5 ends up left of the Arabic word.
  const std::string text = "Level مرحبا 5";
  // The digit is the last byte, 17, yet it must come directly after the six glyphs of "Level ".
  // The rightmost glyph is then the first Arabic letter, at byte 6.
  const auto clusters = Clusters(AllGlyphs(Shape(text, TextLanguage::English)));
  const std::size_t level = std::string("Level ").size();
  ASSERT_GT(clusters.size(), level);
  EXPECT_EQ(clusters[level], text.size() - 1);
  EXPECT_EQ(clusters.back(), static_cast<std::uint32_t>(text.find("م")));
}

struct SyllableCase {
  const char* text;
  // Devanagari letters and signs take three bytes each in UTF-8, so the offsets are multiples of
  // 3: a syllable of three code points starting at 0 is followed by one at 9.
  std::set<std::uint32_t> syllableStarts;  // byte offsets
};

TEST_F(TextShaperTest, DevanagariConjunctsShapeIntoSyllableClusters) {
  // The vowel sign drawn before its consonant shares its cluster (हि), the
  // half form stays a cluster of its own (न्|दी), ligated conjuncts are one
  // cluster (क्ष, त्रि).
  const SyllableCase cases[] = {
      {"हिन्दी", {0, 6, 12}},
      {"क्षत्रिय", {0, 9, 21}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto glyphs = AllGlyphs(Shape(c.text, TextLanguage::Hindi));
    const std::size_t codePoints = DecodeUtf8(c.text).codePoints.size();
    // Conjuncts and half forms merge code points, so there must be fewer glyphs than the 6 and 8
    // code points of the two words.
    EXPECT_LT(glyphs.size(), codePoints);
    // Compared as sets, because several glyphs may share one cluster and the drawing order does
    // not matter here.
    EXPECT_EQ(DistinctClusters(glyphs), c.syllableStarts);
    for (const auto& glyph : glyphs) {
      EXPECT_NE(glyph.glyphId, 0u);
      EXPECT_EQ(fonts.Info(glyph.faceId).familyName, "Noto Sans Devanagari");
    }
  }
}

TEST_F(TextShaperTest, VietnameseStackedDiacriticsAreDrawnAboveEachOther) {
  const auto sentence = Shape("Tiếng Việt: ặ ẫ ỗ ự Đặng", TextLanguage::Vietnamese);
  EXPECT_EQ(sentence.missingCount, 0);
  for (const auto& glyph : AllGlyphs(sentence)) EXPECT_NE(glyph.glyphId, 0u);

  // e, e with circumflex, e with circumflex and acute (written decomposed):
  // each adds ink higher up.
  const char* forms[] = {"e", "e\u0302", "e\u0302\u0301"};
  // Lower than any real glyph top at this size, so the first form passes and sets the mark to
  // beat.
  int previousTop = -1000;
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    const auto glyphs = AllGlyphs(Shape(form, TextLanguage::Vietnamese, 48));
    ASSERT_FALSE(glyphs.empty());
    // The base letter and its combining marks have to stay one cluster, even when written as
    // separate code points.
    EXPECT_EQ(DistinctClusters(glyphs).size(), 1u);
    int top = -1000;
    for (const auto& glyph : glyphs) {
      ASSERT_NE(glyph.glyphId, 0u);
      // Rasterized at the 48 pixels it was shaped with, so that the bearing and the offset are on
      // the same scale.
      const GlyphBitmap bitmap = RasterizeGlyph(fonts, glyph.faceId, glyph.glyphId, 48);
      ASSERT_TRUE(bitmap.error.empty()) << bitmap.error;
      // Height of the ink above the baseline. yOffset grows downwards, so it is subtracted: a
      // bearing of 30 with an offset of -8 gives 38. The maximum is taken because a form may
      // consist of several glyphs.
      top = std::max(top, bitmap.bearingY - static_cast<int>(glyph.yOffset));
    }
    EXPECT_GT(top, previousTop);
    previousTop = top;
  }
}

struct CjkCase {
  const char* code;
  const char* text;
  // Index of the face inside the font collection file; it tells apart regional variants that share
  // one path.
  int faceIndex;
};

TEST_F(TextShaperTest, CjkTextComesFromTheCollectionWithInk) {
  const CjkCase cases[] = {
      {"jp", "日本語のテキスト", 0},
      {"kr", "한국어 텍스트", 1},
      {"cn", "简体中文", 2},
      {"zh-Hant", "繁體中文", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The optional is dereferenced unchecked, so a code added to the table must be one
    // LanguageFromCode knows.
    const auto shaped = Shape(c.text, *LanguageFromCode(c.code));
    EXPECT_EQ(shaped.missingCount, 0);
    int inked = 0;
    for (const auto& glyph : AllGlyphs(shaped)) {
      ASSERT_NE(glyph.glyphId, 0u);
      EXPECT_NE(fonts.Info(glyph.faceId).path.find("NotoSansCJK"), std::string::npos);
      EXPECT_EQ(fonts.Info(glyph.faceId).faceIndex, c.faceIndex);
      const GlyphBitmap bitmap = RasterizeGlyph(fonts, glyph.faceId, glyph.glyphId, 32);
      if (std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](auto p) { return p > 0; })) {
        ++inked;
      }
    }
    // Everything but the Korean space has ink.
    EXPECT_GE(inked, static_cast<int>(DecodeUtf8(c.text).codePoints.size()) - 1);
  }
}

// The character is the same in both calls, so only the language can select a different glyph.
TEST_F(TextShaperTest, HanCharacterTakesTheRegionalShapeOfTheLanguage) {
  const auto japanese = AllGlyphs(Shape("直", TextLanguage::Japanese));
  const auto chinese = AllGlyphs(Shape("直", TextLanguage::SimplifiedChinese));
  ASSERT_EQ(japanese.size(), 1u);
  ASSERT_EQ(chinese.size(), 1u);
  EXPECT_NE(japanese[0].glyphId, chinese[0].glyphId);
}

TEST_F(TextShaperTest, AdvancesScaleWithPixelSize) {
  const auto small = Shape("Level 12", TextLanguage::English, 20);
  const auto large = Shape("Level 12", TextLanguage::English, 40);
  ASSERT_EQ(small.lines.size(), 1u);
  ASSERT_EQ(large.lines.size(), 1u);
  EXPECT_GT(small.lines[0].width, 0.0f);
  // The tight tolerance requires advances that scale linearly; rounding each one to whole pixels
  // could break the factor of two.
  EXPECT_NEAR(large.lines[0].width, 2.0f * small.lines[0].width, 0.01f);
  EXPECT_NEAR(large.height, 2.0f * small.height, 0.01f);
}

// The literal is split in two because a hex escape takes as many hex digits as follow, and the 'b'
// would be read as part of \x80.
TEST_F(TextShaperTest, CharacterNoFontHasIsCountedMissing) {
  // A private-use character: no face has it.
  const auto shaped = Shape(
      "a\xEE\x80\x80"
      "b",
      TextLanguage::English);
  EXPECT_EQ(shaped.missingCount, 1);
  const auto glyphs = AllGlyphs(shaped);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_TRUE(glyphs[1].missing);
  // A missing character still takes up room, so the text after it is not drawn on top of it.
  EXPECT_GT(glyphs[1].xAdvance, 0.0f);
}

TEST_F(TextShaperTest, MalformedUtf8IsShapedNotRejected) {
  // 0xFF cannot occur in UTF-8, and 0xC3 opens a two-byte sequence that '(' does not continue. The
  // glyph count must agree with what DecodeUtf8 makes of the same bytes.
  const std::string text = "ab\xFF\xC3(cd";
  const auto shaped = Shape(text, TextLanguage::English);
  for (const auto& glyph : AllGlyphs(shaped)) EXPECT_LT(glyph.cluster, text.size());
  EXPECT_EQ(AllGlyphs(shaped).size(), DecodeUtf8(text).codePoints.size());
}

}  // namespace
}  // namespace tov
