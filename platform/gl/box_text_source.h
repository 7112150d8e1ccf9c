#pragma once
#include "platform/gl/text_source.h"

namespace tov::gl {

// Stand-in text backend: every visible character is a solid box of the
// glyph's rough size, so layouts and colours can be checked without fonts.
class BoxTextSource : public TextSource {
 public:
  void Layout(std::string_view utf8, float pixelSize, float wrapWidth, render::TextAlign align,
              TextBlock& out) override;
  int PageCount() const override { return 0; }
  AtlasPage Page(int) override { return {}; }
  int GlyphPadding() const override { return 0; }
};

}  // namespace tov::gl
