/*
 * Decides for each code point whether a line may or must end before it. FindLineBreaks walks the
 * text once, compares each character with what precedes it and lets the first matching rule win,
 * so the order of the tests matters. The character classes come from fixed code point ranges and
 * lists, and from HarfBuzz's general categories for marks and letters.
 */
#include "platform/text/line_breaks.h"

#include <hb.h>

#include <algorithm>
#include <array>

namespace tov {

namespace {

bool InRange(char32_t c, char32_t from, char32_t to) {
  return c >= from && c <= to;
}

// Han, kana and the CJK symbol blocks: breakable between any two.
bool IsIdeographic(char32_t c) {
  // Hangul syllables (from 0xAC00) lie outside these ranges, which leaves Korean to the space
  // rule. Fullwidth Latin letters and digits lie inside.
  return InRange(c, 0x2E80, 0x2FFF) || InRange(c, 0x3000, 0x303F) || InRange(c, 0x3040, 0x30FF) ||
         InRange(c, 0x3100, 0x312F) || InRange(c, 0x31A0, 0x31FF) || InRange(c, 0x3200, 0x33FF) ||
         InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) ||
         InRange(c, 0xFE30, 0xFE4F) || InRange(c, 0xFF00, 0xFF60) || InRange(c, 0xFFE0, 0xFFE6) ||
         InRange(c, 0x20000, 0x3FFFD);
}

// Characters that must not begin a line (closing marks, small kana, iteration marks).
bool IsNoStart(char32_t c) {
  // The ASCII marks are here because they can follow an ideograph directly. The array size must
  // match the list: a larger one would pad it with code point 0.
  static constexpr std::array<char32_t, 66> kNoStart{
      U'、', U'。', U'，', U'．', U'・', U'：', U'；', U'？', U'！', U'ー', U'）',
      U'」', U'』', U'】', U'〕', U'〉', U'》', U'〙', U'〗', U'〟', U'ゝ', U'ゞ',
      U'ヽ', U'ヾ', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ',
      U'ゎ', U'ゕ', U'ゖ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ',
      U'ョ', U'ヮ', U'ヵ', U'ヶ', U'々', U'〻', U'゠', U'〜', U'～', U'…',  U'‥',
      U'％', U')',  U']',  U'}',  U'.',  U',',  U'!',  U'?',  U':',  U';',  U'%'};
  return std::find(kNoStart.begin(), kNoStart.end(), c) != kNoStart.end();
}

// Characters that must not end a line (opening marks).
bool IsNoEnd(char32_t c) {
  static constexpr std::array<char32_t, 15> kNoEnd{U'（', U'「', U'『', U'【', U'〔',
                                                   U'〈', U'《', U'〘', U'〖', U'〝',
                                                   U'‘',  U'“',  U'(',  U'[',  U'{'};
  return std::find(kNoEnd.begin(), kNoEnd.end(), c) != kNoEnd.end();
}

bool IsHyphen(char32_t c) {
  // The non-breaking hyphen 0x2011 is left out so that it holds its word together.
  return c == U'-' || c == 0x2010;
}

// Marks and joiners stay with the character before them.
bool ExtendsPrevious(char32_t c) {
  // The two joiners are format characters, not marks, so the category test below would miss them.
  if (c == 0x200C || c == 0x200D || InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0xE0100, 0xE01EF)) {
    return true;
  }
  const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool IsLetter(char32_t c) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsBreakingSpace(char32_t c) {
  // The gap at 0x2007 leaves out the figure space, which does not break; 0x00A0 and 0x202F are
  // absent for the same reason.
  return c == U' ' || c == U'\t' || c == 0x1680 || InRange(c, 0x2000, 0x2006) ||
         InRange(c, 0x2008, 0x200A) || c == 0x205F || c == 0x3000;
}

bool IsLineSeparator(char32_t c) {
  return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

std::vector<LineBreak> FindLineBreaks(const char32_t* text, std::size_t length) {
  // Entry 0 stays None. A separator at the very end leaves no trace in the result, as there is no
  // character after it to mark.
  std::vector<LineBreak> breaks(length, LineBreak::None);
  for (std::size_t i = 1; i < length; ++i) {
    const char32_t before = text[i - 1];
    const char32_t here = text[i];
    // Tested first so that blank lines count: in "a\n\nb" both the second line feed and the b get
    // Mandatory.
    if (IsLineSeparator(before)) {
      // CR LF is one separator.
      breaks[i] = (before == U'\r' && here == U'\n') ? LineBreak::None : LineBreak::Mandatory;
      continue;
    }
    // Spaces hang at the end of the line they follow, so in "a  b" only the b gets a break.
    if (IsLineSeparator(here) || IsBreakingSpace(here) || ExtendsPrevious(here)) continue;
    if (IsBreakingSpace(before) || before == 0x200B) {
      breaks[i] = LineBreak::Allowed;
      continue;
    }
    // Letters are needed on both sides: "well-known" may break before the k, while "3-4" and "-5"
    // stay whole.
    if (IsHyphen(before) && i >= 2 && IsLetter(text[i - 2]) && IsLetter(here)) {
      breaks[i] = LineBreak::Allowed;
      continue;
    }
    // Find the base character before any marks, for the ideographic rule.
    std::size_t base = i - 1;
    while (base > 0 && ExtendsPrevious(text[base])) --base;
    const char32_t previous = text[base];
    // One ideographic neighbour is enough, so a Latin word next to Han text can break there too.
    // 0xFFFC is the inline sprite placeholder, which this rule keeps attached to its neighbours.
    if ((IsIdeographic(previous) || IsIdeographic(here)) && !IsNoStart(here) &&
        !IsNoEnd(previous) && here != 0xFFFC && previous != 0xFFFC) {
      breaks[i] = LineBreak::Allowed;
    }
  }
  return breaks;
}

}  // namespace tov
