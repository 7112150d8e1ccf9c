#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tov {

enum class LineBreak : std::uint8_t {
  None,       // the line may not end before this character
  Allowed,    // it may
  Mandatory,  // it must (after a line feed or separator)
};

// Where lines may end, per code point i: a break before text[i]. Breaks are
// allowed after spaces, after a zero-width space, after a hyphen inside a word,
// and between Chinese or Japanese characters (keeping closing punctuation and
// small kana off the start of a line, opening punctuation off its end).
// Korean, like the alphabetic languages, breaks at spaces.
std::vector<LineBreak> FindLineBreaks(const char32_t* text, std::size_t length);

// Spaces that a line may end on; they do not count toward the line's width.
bool IsBreakingSpace(char32_t c);
// Line feed, carriage return, line and paragraph separators.
bool IsLineSeparator(char32_t c);

}  // namespace tov
