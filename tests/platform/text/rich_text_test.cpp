/*
 * Tests the parser that turns tagged text into plain text and a list of spans with size, colour
 * and sprite. Describe writes the spans back as one string, so a single comparison covers the
 * text, the styles and the places where spans meet. Tags that cannot be read stay in the text. A
 * table of source offsets ties the output bytes to the tagged source.
 */
#include "platform/text/rich_text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tov {
namespace {

// "{size,#rrggbb}text" per span, "{size,#rrggbb,sN}" for a sprite.
std::string Describe(const RichText& rich) {
  std::string out;
  for (const RichSpan& span : rich.spans) {
    char head[48];
    std::snprintf(head, sizeof head, "{%d,#%02x%02x%02x", span.pixelSize, span.color.r,
                  span.color.g, span.color.b);
    out += head;
    // A negative sprite index marks a text span. For a sprite only the index is written, and its
    // placeholder bytes in rich.text are left out.
    if (span.spriteIndex >= 0) {
      out += ",s";
      out += std::to_string(span.spriteIndex);
      out += '}';
    } else {
      out += '}';
      out.append(rich.text, span.begin, span.end - span.begin);
    }
  }
  return out;
}

struct TagCase {
  const char* source;
  const char* expected;
};

TEST(RichTextTest, TagTable) {
  // The base size is 20, so "50%" gives 10, while 12.6 rounds to 13. A short colour doubles its
  // digits, #f00 becoming #ff0000. A sprite takes the size and colour of the tags around it.
  const TagCase cases[] = {
      // Valid tags.
      {"<size=34>Lives</size>", "{34,#ffffff}Lives"},
      {"+25<sprite=3>", "{20,#ffffff}+25{20,#ffffff,s3}"},
      {"<sprite=0><sprite=12>", "{20,#ffffff,s0}{20,#ffffff,s12}"},
      {"<size=50%>half</size> full", "{10,#ffffff}half{20,#ffffff} full"},
      {"<size=34px>px", "{34,#ffffff}px"},
      {"<size=12.6>x", "{13,#ffffff}x"},
      {"<color=#FF7932>hot</color>", "{20,#ff7932}hot"},
      {"<color=#f00>red", "{20,#ff0000}red"},
      {"<SIZE=30>a</Size>b", "{30,#ffffff}a{20,#ffffff}b"},
      // Nesting: each kind closes its own innermost tag.
      {"<size=30>a<color=#00FF00>b<size=10>c</size>d</color>e</size>f",
       "{30,#ffffff}a{30,#00ff00}b{10,#00ff00}c{30,#00ff00}d{30,#ffffff}e{20,#ffffff}f"},
      {"<size=30><color=#0000ff>x</size>y</color>", "{30,#0000ff}x{20,#0000ff}y"},
      {"<size=40>big <sprite=1></size>", "{40,#ffffff}big {40,#ffffff,s1}"},
      // A tag left open lasts to the end.
      {"<size=34>Lives", "{34,#ffffff}Lives"},
      // Unknown tags are text.
      {"<b>bold</b>", "{20,#ffffff}<b>bold</b>"},
      {"<sprite name=coin>", "{20,#ffffff}<sprite name=coin>"},
      // Malformed tags are text.
      {"<size=abc>x", "{20,#ffffff}<size=abc>x"},
      {"<size=>x", "{20,#ffffff}<size=>x"},
      {"<size=0>x", "{20,#ffffff}<size=0>x"},
      {"<size=-4>x", "{20,#ffffff}<size=-4>x"},
      {"<size=3.>x", "{20,#ffffff}<size=3.>x"},
      {"<size=34 Lives", "{20,#ffffff}<size=34 Lives"},
      {"<size=34\n>x", "{20,#ffffff}<size=34\n>x"},
      {"</size>x", "{20,#ffffff}</size>x"},
      {"<sprite=-1>", "{20,#ffffff}<sprite=-1>"},
      {"<sprite=x>", "{20,#ffffff}<sprite=x>"},
      {"<sprite=>", "{20,#ffffff}<sprite=>"},
      {"<color=#12345>x", "{20,#ffffff}<color=#12345>x"},
      {"<color=#GGHHII>x", "{20,#ffffff}<color=#GGHHII>x"},
      {"<color=red>x", "{20,#ffffff}<color=red>x"},
      {"a < b > c", "{20,#ffffff}a < b > c"},
      {"<<size=30>x", "{20,#ffffff}<{30,#ffffff}x"},
      {"<>", "{20,#ffffff}<>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(ParseRichText(c.source, 20, TextColor{})), c.expected) << c.source;
  }
}

TEST(RichTextTest, SizesAreClampedToTheLargestDrawableSize) {
  std::string largest = "{";
  largest += std::to_string(kMaxPixelSize);
  largest += ",#ffffff}x";
  EXPECT_EQ(Describe(ParseRichText("<size=9999>x", 20, TextColor{})), largest);
  // 1% of 20 is 0.2, which is raised to the smallest size, 1. A plain size of 0 is refused as
  // malformed instead.
  EXPECT_EQ(Describe(ParseRichText("<size=1%>x", 20, TextColor{})), "{1,#ffffff}x");
}

TEST(RichTextTest, EveryTextByteMapsBackToItsSourceByte) {
  const std::string source = "<size=34>Li</size>v<sprite=2>é";
  const RichText rich = ParseRichText(source, 20, TextColor{});
  // The extra entry maps the end of the text to the end of the source, so an end offset can be
  // looked up like any other.
  ASSERT_EQ(rich.sourceOffsets.size(), rich.text.size() + 1);
  EXPECT_EQ(rich.sourceOffsets.back(), source.size());
  for (std::size_t i = 0; i < rich.text.size(); ++i) {
    // The "L" is byte 0 of the text and maps to 9, just past "<size=34>". The "v" is byte 2 and
    // maps to 18, past the closing tag.
    const std::uint32_t at = rich.sourceOffsets[i];
    if (rich.text.compare(i, 3, "\xEF\xBF\xBC") == 0) {  // the sprite placeholder
      EXPECT_EQ(source.compare(at, 8, "<sprite="), 0);
      // The placeholder is three bytes long in UTF-8; the loop's own step takes the third.
      i += 2;
      continue;
    }
    EXPECT_EQ(source[at], rich.text[i]) << "byte " << i;
  }
}

TEST(RichTextTest, PlainTextKeepsTags) {
  const RichText rich = PlainRichText("<size=34>x", 20, TextColor{1, 2, 3, 4});
  EXPECT_EQ(rich.text, "<size=34>x");
  ASSERT_EQ(rich.spans.size(), 1u);
  // The colour is compared directly because Describe does not write alpha.
  EXPECT_EQ(rich.spans[0].color, (TextColor{1, 2, 3, 4}));
}

}  // namespace
}  // namespace tov
