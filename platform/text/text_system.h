/*
 * Owns one font library together with the shaper and atlas built from it, and hands those two to
 * the free LayoutText for each layout.
 */
#pragma once
#include <string_view>
#include <utility>

#include "platform/text/font_library.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_shaper.h"

namespace tov {

// Fonts, shaper and atlas together: what a renderer holds to draw text.
class TextSystem {
 public:
  explicit TextSystem(FontConfig fonts = FontConfig::Default(), AtlasOptions atlas = {})
      : fonts_(std::move(fonts)), shaper_(fonts_), atlas_(fonts_, atlas) {}

  TextLayout LayoutText(std::string_view text, const TextStyle& style) {
    // The tov:: qualifier is needed: inside the class the bare name finds this member instead.
    return tov::LayoutText(text, style, shaper_, atlas_);
  }

  FontLibrary& Fonts() { return fonts_; }
  TextShaper& Shaper() { return shaper_; }
  GlyphAtlas& Atlas() { return atlas_; }

 private:
  // Must stay declared first: members are constructed in declaration order, and the other two take
  // fonts_ in their constructors.
  FontLibrary fonts_;
  TextShaper shaper_;
  GlyphAtlas atlas_;
};

}  // namespace tov
