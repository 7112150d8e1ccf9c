/*
 * Turns tagged source text into plain text, a map from its bytes back to the source, and spans of
 * uniform style. ParseRichText looks for tag-shaped pieces, copies the text between them through
 * Builder and hands each tag body to ApplyTag, which changes the style, adds a sprite or refuses
 * it. Builder opens a span only when something is appended, with the style current at that moment.
 * Finish must be the last call on it, because it moves the result out.
 */
#include "platform/text/rich_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/text/utf8.h"

namespace tov {

namespace {

// Folds ASCII only, independent of locale; bytes of multi-byte UTF-8 characters pass through
// unchanged.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is folded, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool EqualsNoCase(std::string_view text, std::string_view word) {
  return text.size() == word.size() && StartsWithNoCase(text, word);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// digits [. digits]; nothing else.
std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  double value = 0.0;
  std::size_t i = 0;
  bool any = false;
  while (i < text.size() && IsDigit(text[i])) {
    value = value * 10.0 + (text[i] - '0');
    ++i;
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    bool fraction = false;
    while (i < text.size() && IsDigit(text[i])) {
      value += (text[i] - '0') * scale;
      scale *= 0.1;
      ++i;
      fraction = true;
    }
    // A point needs a digit after it: ".5" is accepted, "5." is not.
    if (!fraction) return std::nullopt;
    any = true;
  }
  // Signs, spaces, exponents and trailing characters all end up here, because the whole text must
  // have been consumed.
  if (!any || i != text.size()) return std::nullopt;
  return value;
}

// With a base of 20, "150%" gives 30; "24" and "24px" both give 24.
std::optional<int> ParseSize(std::string_view value, int basePixelSize) {
  double pixels = 0.0;
  if (!value.empty() && value.back() == '%') {
    const auto percent = ParseNumber(value.substr(0, value.size() - 1));
    if (!percent) return std::nullopt;
    pixels = basePixelSize * *percent / 100.0;
  } else {
    if (value.size() > 2 && EqualsNoCase(value.substr(value.size() - 2), "px")) {
      value.remove_suffix(2);
    }
    const auto number = ParseNumber(value);
    if (!number) return std::nullopt;
    pixels = *number;
  }
  // Zero is refused, but a small positive size such as 0.2 rounds to 0 and is raised to 1.
  if (!(pixels > 0.0)) return std::nullopt;
  return std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixelSize);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<TextColor> ParseColor(std::string_view value) {
  if (value.empty() || value[0] != '#') return std::nullopt;
  value.remove_prefix(1);
  // All digits are checked up front so that the helpers below can convert without testing for -1.
  for (char c : value) {
    if (HexDigit(c) < 0) return std::nullopt;
  }
  auto pair = [&](std::size_t i) {
    return static_cast<std::uint8_t>(HexDigit(value[i]) * 16 + HexDigit(value[i + 1]));
  };
  // Multiplying by 17 doubles the digit: a becomes 10 * 17 = 170, which is 0xAA.
  auto single = [&](std::size_t i) { return static_cast<std::uint8_t>(HexDigit(value[i]) * 17); };
  switch (value.size()) {
    case 3:
      return TextColor{single(0), single(1), single(2), 255};
    case 4:
      return TextColor{single(0), single(1), single(2), single(3)};
    case 6:
      return TextColor{pair(0), pair(2), pair(4), 255};
    case 8:
      return TextColor{pair(0), pair(2), pair(4), pair(6)};
    default:
      return std::nullopt;
  }
}

std::optional<int> ParseSpriteIndex(std::string_view value) {
  // Six digits at most keep the index within an int, and it cannot be negative, so it does not
  // clash with the -1 that marks text spans.
  if (value.empty() || value.size() > 6) return std::nullopt;
  int index = 0;
  for (char c : value) {
    if (!IsDigit(c)) return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return index;
}

// Collects the output while the tags are read. The stacks are changed from outside, and
// StyleChanged must follow each change, or later text would join the open span and keep its old
// style. Text and sourceOffsets grow together, one offset per byte.
class Builder {
 public:
  std::vector<int> sizeStack;
  std::vector<TextColor> colorStack;

  Builder(int baseSize, TextColor baseColor) : baseSize_(baseSize), baseColor_(baseColor) {}

  int Size() const { return sizeStack.empty() ? baseSize_ : sizeStack.back(); }
  TextColor Color() const { return colorStack.empty() ? baseColor_ : colorStack.back(); }

  void AppendSource(std::string_view source, std::size_t from, std::size_t to) {
    // A span is opened even for an empty range; ParseRichText removes the ones that stay empty.
    OpenSpan(-1);
    for (std::size_t i = from; i < to; ++i) {
      out_.text.push_back(source[i]);
      out_.sourceOffsets.push_back(static_cast<std::uint32_t>(i));
    }
  }

  // The placeholder takes three bytes in UTF-8, and all three map to the '<' of the sprite's tag.
  void AppendSprite(int index, std::size_t sourceOffset) {
    OpenSpan(index);
    const std::size_t before = out_.text.size();
    AppendUtf8(out_.text, kSpriteCodePoint);
    for (std::size_t i = before; i < out_.text.size(); ++i) {
      out_.sourceOffsets.push_back(static_cast<std::uint32_t>(sourceOffset));
    }
    CloseSpan();  // each sprite stands alone
  }

  RichText Finish(std::size_t sourceSize) {
    CloseSpan();
    // The extra entry lets the end of the text be mapped back as well.
    out_.sourceOffsets.push_back(static_cast<std::uint32_t>(sourceSize));
    return std::move(out_);
  }

  // A style change only starts a new span at the next text.
  void StyleChanged() { CloseSpan(); }

 private:
  void OpenSpan(int spriteIndex) {
    // Text continues an open span, which is a text span because a sprite closes its own at once.
    if (spanOpen_ && spriteIndex < 0) return;
    CloseSpan();
    RichSpan span;
    span.begin = static_cast<std::uint32_t>(out_.text.size());
    span.pixelSize = Size();
    span.color = Color();
    span.spriteIndex = spriteIndex;
    out_.spans.push_back(span);
    spanOpen_ = true;
  }

  void CloseSpan() {
    if (!spanOpen_) return;
    // The end is unset until this point, so a span must be closed before the result is used.
    out_.spans.back().end = static_cast<std::uint32_t>(out_.text.size());
    spanOpen_ = false;
  }

  int baseSize_;
  TextColor baseColor_;
  RichText out_;
  bool spanOpen_ = false;
};

// Applies one tag body (between '<' and '>'); false when it is not a tag we know.
bool ApplyTag(std::string_view body, std::size_t sourceOffset, int baseSize, Builder& builder) {
  // Sizes and colors have separate stacks, so a closing tag ends the latest one of its own kind
  // even if the tags overlap.
  if (EqualsNoCase(body, "/size")) {
    if (builder.sizeStack.empty()) return false;
    builder.sizeStack.pop_back();
    builder.StyleChanged();
    return true;
  }
  if (EqualsNoCase(body, "/color")) {
    if (builder.colorStack.empty()) return false;
    builder.colorStack.pop_back();
    builder.StyleChanged();
    return true;
  }
  if (StartsWithNoCase(body, "size=")) {
    // Percentages refer to the base size, not the enclosing one: 50% inside 50% is still half of
    // the base.
    const auto size = ParseSize(body.substr(5), baseSize);
    if (!size) return false;
    builder.sizeStack.push_back(*size);
    builder.StyleChanged();
    return true;
  }
  if (StartsWithNoCase(body, "color=")) {
    const auto color = ParseColor(body.substr(6));
    if (!color) return false;
    builder.colorStack.push_back(*color);
    builder.StyleChanged();
    return true;
  }
  if (StartsWithNoCase(body, "sprite=")) {
    const auto index = ParseSpriteIndex(body.substr(7));
    if (!index) return false;
    // The sprite's span records the size and color in force here.
    builder.AppendSprite(*index, sourceOffset);
    return true;
  }
  return false;
}

}  // namespace

RichText ParseRichText(std::string_view source, int basePixelSize, TextColor baseColor) {
  Builder builder(basePixelSize, baseColor);
  // Start of the source text that has not been copied yet.
  std::size_t literalFrom = 0;
  std::size_t i = 0;
  while (i < source.size()) {
    if (source[i] != '<') {
      ++i;
      continue;
    }
    // Stopping at another '<' or a line feed lets a stray '<' pass as text: in "a < b <size=20>"
    // the second one is still read as a tag.
    std::size_t close = i + 1;
    while (close < source.size() && source[close] != '>' && source[close] != '<' &&
           source[close] != '\n') {
      ++close;
    }
    if (close < source.size() && source[close] == '>') {
      const std::string_view body = source.substr(i + 1, close - i - 1);
      // The text before the tag must go out first, so that it keeps the old style and precedes a
      // sprite.
      builder.AppendSource(source, literalFrom, i);
      if (ApplyTag(body, i, basePixelSize, builder)) {
        i = close + 1;
        literalFrom = i;
        continue;
      }
      // Everything before the '<' has just been copied; without this it would be copied twice.
      literalFrom = i;  // not a tag: the '<' is text
    }
    ++i;
  }
  // Copies what follows the last tag, or the whole source if there was none.
  builder.AppendSource(source, literalFrom, source.size());
  RichText result = builder.Finish(source.size());
  // Drop spans that ended up empty (a style change with no text after it).
  std::erase_if(result.spans, [](const RichSpan& s) { return s.end <= s.begin; });
  return result;
}

RichText PlainRichText(std::string_view source, int basePixelSize, TextColor baseColor) {
  RichText result;
  result.text.assign(source);
  // Each byte maps to itself, plus the end entry. An empty source gets that one offset and no
  // span.
  result.sourceOffsets.resize(source.size() + 1);
  for (std::size_t i = 0; i <= source.size(); ++i) {
    result.sourceOffsets[i] = static_cast<std::uint32_t>(i);
  }
  if (!source.empty()) {
    result.spans.push_back(
        RichSpan{0, static_cast<std::uint32_t>(source.size()), basePixelSize, baseColor, -1});
  }
  return result;
}

}  // namespace tov
