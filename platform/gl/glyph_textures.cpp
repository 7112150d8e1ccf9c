/*
 * Keeps one GL texture for each atlas page of a text source and brings them up to date on request.
 * Sync compares the size and version stored for each page with the source's and uploads nothing,
 * the changed rows or the whole page. Texture and TexelSize then answer for the state left by the
 * last Sync, so it has to run after text layout and before drawing.
 */
#include "platform/gl/glyph_textures.h"

#include <algorithm>

namespace tov::gl {

GlyphTextures::~GlyphTextures() {
  Reset();
}

void GlyphTextures::Reset() {
  for (Page& p : pages_)
    if (p.texture != 0) gl_.DeleteTextures(1, &p.texture);
  pages_.clear();
}

void GlyphTextures::Sync(TextSource& source) {
  const int count = source.PageCount();
  if (static_cast<int>(pages_.size()) < count) pages_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const AtlasPage page = source.Page(i);
    Page& p = pages_[static_cast<size_t>(i)];
    if (page.pixels == nullptr || page.width <= 0 || page.height <= 0) continue;
    const bool sameSize = p.texture != 0 && p.width == page.width && p.height == page.height;
    if (sameSize && p.version == page.version) continue;
    // Rows are tightly packed single bytes; with GL's default alignment of 4, a width such as 510
    // would be read as 512 bytes per row and skew the picture.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The dirty rows are relied on only for a single version step. Holding version 4, a page at 5
    // gets a partial upload, while a page at 6 is uploaded whole.
    if (sameSize && page.version == p.version + 1) {
      // Only the rows that changed since the last upload.
      const int y0 = std::clamp(page.dirtyY0, 0, page.height);
      const int y1 = std::clamp(page.dirtyY1, y0, page.height);
      gl_.BindTexture(GL_TEXTURE_2D, p.texture);
      if (y1 > y0)
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, page.width, y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                          page.pixels + static_cast<size_t>(y0) * page.width);
      gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
      p.version = page.version;
      continue;
    }
    if (p.texture == 0) {
      gl_.GenTextures(1, &p.texture);
      gl_.BindTexture(GL_TEXTURE_2D, p.texture);
      gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      gl_.BindTexture(GL_TEXTURE_2D, p.texture);
    }
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.width, page.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   page.pixels);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    p.width = page.width;
    p.height = page.height;
    p.version = page.version;
  }
  gl_.BindTexture(GL_TEXTURE_2D, 0);
}

GLuint GlyphTextures::Texture(int page) const {
  if (page < 0 || page >= static_cast<int>(pages_.size())) return 0;
  return pages_[static_cast<size_t>(page)].texture;
}

glm::vec2 GlyphTextures::TexelSize(int page) const {
  if (page < 0 || page >= static_cast<int>(pages_.size())) return glm::vec2(0.0f);
  const Page& p = pages_[static_cast<size_t>(page)];
  if (p.width <= 0 || p.height <= 0) return glm::vec2(0.0f);
  return {1.0f / p.width, 1.0f / p.height};
}

}  // namespace tov::gl
