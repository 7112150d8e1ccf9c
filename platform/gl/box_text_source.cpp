/*
 * Lays out text without a font: each character other than a space or newline becomes one solid
 * box, with all measures scaled from the pixel size. The first pass places boxes from the left and
 * records each line's width and first glyph; the second shifts whole lines once the widest is
 * known.
 */
#include "platform/gl/box_text_source.h"

#include <algorithm>

namespace tov::gl {

namespace {

// Next code point of UTF-8 text; malformed bytes count as one character each.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  // The lead byte gives the number of following bytes and, after masking, the top bits. C3 B7 has
  // one extra byte: 3 shifted left by 6, plus 0x37, gives 0xF7.
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (i + extra >= s.size()) extra = 0;  // truncated sequence
  uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
  i += 1 + extra;
  return cp;
}

}  // namespace

void BoxTextSource::Layout(std::string_view utf8, float pixelSize, float wrapWidth,
                           render::TextAlign align, TextBlock& out) {
  out.glyphs.clear();
  out.size = glm::vec2(0.0f);
  const float advance = pixelSize * 0.6f, space = pixelSize * 0.3f, line = pixelSize * 1.2f;
  const float boxTop = pixelSize * 0.3f, boxBottom = pixelSize * 1.0f;
  std::vector<float> lineWidths;
  std::vector<size_t> lineStart;
  float x = 0.0f, y = 0.0f;
  lineStart.push_back(0);
  auto newLine = [&]() {
    lineWidths.push_back(x);
    lineStart.push_back(out.glyphs.size());
    x = 0.0f;
    y += line;
  };
  size_t i = 0;
  while (i < utf8.size()) {
    const uint32_t cp = NextCodePoint(utf8, i);
    if (cp == '\n') {
      newLine();
      continue;
    }
    const float w = cp == ' ' ? space : advance;
    // Wraps between any two characters, not at words. At size 100 and width 150, a third letter
    // would end at 180 and moves down. The x > 0 test stops a character wider than the limit from
    // leaving an empty line above it.
    if (wrapWidth > 0.0f && x > 0.0f && x + w > wrapWidth) newLine();
    if (cp != ' ') {
      GlyphQuad q;
      q.kind = GlyphKind::Solid;
      q.min = {x + pixelSize * 0.05f, y + boxTop};
      q.max = {x + w - pixelSize * 0.05f, y + boxBottom};
      out.glyphs.push_back(q);
    }
    x += w;
  }
  // Closes the last line, so the list is never empty and empty text still measures one line high.
  lineWidths.push_back(x);
  out.size.x = *std::max_element(lineWidths.begin(), lineWidths.end());
  out.size.y = line * static_cast<float>(lineWidths.size());
  for (size_t l = 0; l < lineWidths.size(); ++l) {
    const float slack = out.size.x - lineWidths[l];
    const float shift = align == render::TextAlign::Left    ? 0.0f
                        : align == render::TextAlign::Right ? slack
                                                            : slack * 0.5f;
    const size_t end = l + 1 < lineStart.size() ? lineStart[l + 1] : out.glyphs.size();
    for (size_t g = lineStart[l]; g < end; ++g) {
      out.glyphs[g].min.x += shift;
      out.glyphs[g].max.x += shift;
    }
  }
}

}  // namespace tov::gl
