#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/font_library.h"

namespace tov {

// 8-bit coverage of one glyph, rows top to bottom.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int bearingX = 0;  // from the pen to the bitmap's left edge
  int bearingY = 0;  // from the baseline up to the bitmap's top edge
  std::vector<std::uint8_t> pixels;
  std::string error;  // empty on success
};

GlyphBitmap RasterizeGlyph(const FontLibrary& fonts, int faceId, std::uint32_t glyphId,
                           int pixelSize);

}  // namespace tov
