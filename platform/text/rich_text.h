#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_color.h"

namespace tov {

// Placeholder that stands for an inline sprite in the parsed text.
inline constexpr char32_t kSpriteCodePoint = 0xFFFC;
inline constexpr int kMaxPixelSize = 512;

// A stretch of the parsed text with one look. Spans are in order, touch each
// other and cover the whole text; a sprite has a span of its own.
struct RichSpan {
  std::uint32_t begin = 0;  // byte range in RichText::text
  std::uint32_t end = 0;
  int pixelSize = 0;
  TextColor color;
  int spriteIndex = -1;  // >= 0 for a sprite placeholder
};

struct RichText {
  std::string text;  // what is drawn, tags removed, a placeholder per sprite
  // Byte offset in the source for every byte of `text`, plus one past the end.
  std::vector<std::uint32_t> sourceOffsets;
  std::vector<RichSpan> spans;
};

// Reads the tags the game writes into its texts:
//   <size=N> <size=N%> ... </size>    N pixels (or px), or N percent of basePixelSize
//   <color=#RRGGBB> ... </color>      also #RGB, #RGBA, #RRGGBBAA
//   <sprite=N>                        inline sprite N
// Tag names are case-insensitive and tags nest. Anything else that looks like a
// tag (unknown name, bad value, no closing '>', a closing tag with nothing
// open) is kept as literal text. A tag left open lasts to the end of the text.
RichText ParseRichText(std::string_view source, int basePixelSize, TextColor baseColor);

// The same result shape for text that is not to be parsed.
RichText PlainRichText(std::string_view source, int basePixelSize, TextColor baseColor);

}  // namespace tov
