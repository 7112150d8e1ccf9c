/*
 * Turns one glyph into a tightly packed 8-bit coverage bitmap with FreeType. The face, size and
 * glyph number are checked first; then the face is sized, the glyph loaded and rendered, and its
 * rows copied out top to bottom. Any failure comes back as text in the error field with an empty
 * bitmap. The face's current size and glyph slot change along the way, so two calls on the same
 * face must not overlap.
 */
#include "platform/text/glyph_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>

namespace tov {

namespace {

std::string Describe(const char* what, std::uint32_t glyphId, const FontFaceInfo& info,
                     int pixelSize, FT_Error error) {
  // FreeType returns null here unless it was built with error strings, hence the fallback to the
  // number.
  const char* reason = FT_Error_String(error);
  return std::string(what) + " glyph " + std::to_string(glyphId) + " of " + info.path + " (face " +
         std::to_string(info.faceIndex) + ") at " + std::to_string(pixelSize) +
         " px: " + (reason != nullptr ? reason : "FreeType error " + std::to_string(error));
}

}  // namespace

GlyphBitmap RasterizeGlyph(const FontLibrary& fonts, int faceId, std::uint32_t glyphId,
                           int pixelSize) {
  GlyphBitmap out;
  FT_Face face = fonts.FreeTypeFace(faceId);
  if (face == nullptr) {
    out.error = "cannot draw glyph " + std::to_string(glyphId) + ": face " +
                std::to_string(faceId) + " is not open";
    return out;
  }
  if (pixelSize <= 0) {
    out.error =
        "cannot draw glyph " + std::to_string(glyphId) + " at " + std::to_string(pixelSize) + " px";
    return out;
  }
  const FontFaceInfo& info = fonts.Info(faceId);
  if (glyphId >= static_cast<std::uint32_t>(face->num_glyphs)) {
    out.error = "glyph " + std::to_string(glyphId) + " does not exist in " + info.path;
    return out;
  }
  // Sizing is skipped when both axes already match, which is common when many glyphs of one size
  // are drawn in a row.
  if (face->size == nullptr || face->size->metrics.y_ppem != pixelSize ||
      face->size->metrics.x_ppem != pixelSize) {
    // A width of 0 tells FreeType to use the height for both axes.
    if (const FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) {
      out.error = Describe("cannot size", glyphId, info, pixelSize, error);
      return out;
    }
  }
  // Embedded bitmap strikes are ignored, so the shape comes from the outline at the requested
  // size.
  if (const FT_Error error =
          FT_Load_Glyph(face, glyphId, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP)) {
    out.error = Describe("cannot load", glyphId, info, pixelSize, error);
    return out;
  }
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
    if (const FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) {
      out.error = Describe("cannot render", glyphId, info, pixelSize, error);
      return out;
    }
  }
  // These pixels belong to the face's slot and are overwritten by the next load, so they are
  // copied.
  const FT_Bitmap& bitmap = slot->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.bearingX = slot->bitmap_left;
  out.bearingY = slot->bitmap_top;
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  // A source row may be padded beyond the glyph's width, so source and target advance by different
  // amounts.
  const int pitch = std::abs(bitmap.pitch);
  for (int row = 0; row < out.height; ++row) {
    // A negative pitch means the rows are stored bottom-up.
    const int sourceRow = bitmap.pitch >= 0 ? row : out.height - 1 - row;
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(sourceRow) * pitch;
    std::uint8_t* target = out.pixels.data() + static_cast<std::size_t>(row) * out.width;
    for (int x = 0; x < out.width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Eight pixels per byte, highest bit first: x = 10 tests 0x20 in byte 1.
        target[x] = (source[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // Stretches the grey range to 0-255: with 16 levels, 8 becomes 8 * 255 / 15 = 136. The
        // fallback avoids dividing by zero.
        const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        target[x] = static_cast<std::uint8_t>(source[x] * 255 / levels);
      } else {
        out.error = "glyph " + std::to_string(glyphId) + " of " + info.path +
                    " came out in a pixel format the atlas cannot hold";
        // Drops the size and pixels so that a failed glyph carries no partial image.
        out.width = out.height = 0;
        out.pixels.clear();
        return out;
      }
    }
  }
  return out;
}

}  // namespace tov
