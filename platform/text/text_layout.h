#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/glyph_atlas.h"
#include "platform/text/text_color.h"
#include "platform/text/text_language.h"
#include "platform/text/text_shaper.h"

namespace tov {

struct TextStyle {
  int pixelSize = 32;
  TextColor color;
  float maxWidth = 0;  // pixels; 0: no wrapping
  TextAlignment alignment = TextAlignment::Left;
  TextLanguage language = TextLanguage::English;
  float lineSpacing = 1.0f;
  bool richText = true;      // false: tags are shown as written
  bool rightToLeft = false;  // base direction of neutral paragraphs (ShapeOptions)
};

enum class QuadKind : std::uint8_t {
  Glyph,   // textured from atlas page `page`, tinted `color`
  Sprite,  // the icon `spriteIndex`, drawn into the rectangle
  Box,     // a character no font has: an outlined box in `color`
};

// One thing to draw. Rectangles are pixels from the top left of the text box, y down.
struct TextQuad {
  QuadKind kind = QuadKind::Glyph;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int page = -1;
  TextColor color;
  int spriteIndex = -1;
  std::uint32_t cluster = 0;  // byte offset in the source string
};

struct TextLayoutLine {
  float x = 0;
  float top = 0;
  float baseline = 0;
  float width = 0;
  float height = 0;
  std::uint32_t sourceBegin = 0;
  std::uint32_t sourceEnd = 0;
};

struct TextLayout {
  std::vector<TextQuad> quads;
  std::vector<TextLayoutLine> lines;
  float width = 0;  // maxWidth when set, else the widest line
  float height = 0;
  int atlasGeneration = 0;  // re-lay out when the atlas's Generation() moves on
  std::string error;        // empty when everything could be drawn as asked
};

// Lays the text out and makes sure the atlas holds every glyph it uses.
TextLayout LayoutText(std::string_view text, const TextStyle& style, TextShaper& shaper,
                      GlyphAtlas& atlas);

}  // namespace tov
