#pragma once
#include "platform/gl/text_source.h"

namespace tov::gl {

// Stand-in text backend: every visible character is a solid box of the
// glyph's rough size, so layouts and colours can be checked without fonts.
class BoxTextSource : public TextSource {
 public:
  BoxTextSource();
  void Layout(std::string_view utf8, int font, float pixelSize, float wrapWidth,
              render::TextAlign align, TextBlock& out) override;
  int PageCount() const override { return 1; }
  AtlasPage Page(int index) const override;
  int GlyphPadding() const override { return 0; }

 private:
  uint8_t page_[4 * 4];
};

}  // namespace tov::gl
