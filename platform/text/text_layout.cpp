#include "platform/text/text_layout.h"

#include <cmath>

#include "platform/text/rich_text.h"

namespace tov {

TextLayout LayoutText(std::string_view text, const TextStyle& style, TextShaper& shaper,
                      GlyphAtlas& atlas) {
  TextLayout layout;
  layout.atlasGeneration = atlas.Generation();
  if (style.pixelSize < 1 || style.pixelSize > kMaxPixelSize) {
    layout.error = "text pixel size " + std::to_string(style.pixelSize) + " is outside 1.." +
                   std::to_string(kMaxPixelSize);
    return layout;
  }
  const RichText rich = style.richText ? ParseRichText(text, style.pixelSize, style.color)
                                       : PlainRichText(text, style.pixelSize, style.color);
  ShapeOptions options;
  options.pixelSize = style.pixelSize;
  options.maxWidth = std::isfinite(style.maxWidth) ? style.maxWidth : 0.0f;
  options.alignment = style.alignment;
  options.language = style.language;
  options.rightToLeft = style.rightToLeft;
  options.lineSpacing = std::isfinite(style.lineSpacing) ? style.lineSpacing : 1.0f;
  const ShapedText shaped = shaper.Shape(rich, options);

  layout.width = shaped.width;
  layout.height = shaped.height;
  const std::size_t atlasErrorsBefore = atlas.Errors().size();
  int undrawn = 0;
  for (const ShapedLine& line : shaped.lines) {
    layout.lines.push_back(TextLayoutLine{line.x, line.top, line.baseline, line.width, line.height,
                                          line.sourceBegin, line.sourceEnd});
    float pen = line.x;
    for (const ShapedGlyph& glyph : line.glyphs) {
      const float originX = std::round(pen + glyph.xOffset);
      const float originY = std::round(line.baseline + glyph.yOffset);
      TextQuad quad;
      quad.color = glyph.color;
      quad.cluster = glyph.cluster;
      if (glyph.spriteIndex >= 0) {
        quad.kind = QuadKind::Sprite;
        quad.spriteIndex = glyph.spriteIndex;
        quad.x0 = originX;
        quad.x1 = originX + std::round(glyph.xAdvance);
        quad.y0 = originY - std::round(glyph.boxAscent);
        quad.y1 = originY + std::round(glyph.boxDescent);
        layout.quads.push_back(quad);
      } else if (glyph.missing) {
        quad.kind = QuadKind::Box;
        const float inset = std::max(1.0f, std::round(glyph.xAdvance * 0.1f));
        quad.x0 = originX + inset;
        quad.x1 = originX + std::round(glyph.xAdvance) - inset;
        quad.y0 = originY - std::round(glyph.boxAscent);
        quad.y1 = originY;
        layout.quads.push_back(quad);
      } else if (glyph.faceId != kNoFace) {
        const AtlasGlyph entry = atlas.Find(glyph.faceId, glyph.glyphId, glyph.pixelSize);
        if (!entry.ok) {
          ++undrawn;
        } else if (entry.page >= 0) {
          quad.kind = QuadKind::Glyph;
          quad.page = entry.page;
          quad.x0 = originX + static_cast<float>(entry.bearingX);
          quad.y0 = originY - static_cast<float>(entry.bearingY);
          quad.x1 = quad.x0 + static_cast<float>(entry.width);
          quad.y1 = quad.y0 + static_cast<float>(entry.height);
          quad.u0 = entry.u0;
          quad.v0 = entry.v0;
          quad.u1 = entry.u1;
          quad.v1 = entry.v1;
          layout.quads.push_back(quad);
        }
      }
      pen += glyph.xAdvance;
    }
  }

  if (shaped.missingCount > 0) {
    const auto& fontErrors = shaper.Fonts().Errors();
    layout.error = std::to_string(shaped.missingCount) +
                   " character(s) have no font and are drawn as boxes" +
                   (fontErrors.empty() ? std::string() : " (" + fontErrors.back() + ")");
  }
  if (undrawn > 0) {
    if (!layout.error.empty()) layout.error += "; ";
    layout.error += std::to_string(undrawn) + " glyph(s) could not be drawn" +
                    (atlas.Errors().size() > atlasErrorsBefore ? " (" + atlas.Errors().back() + ")"
                                                               : std::string());
  }
  return layout;
}

}  // namespace tov
