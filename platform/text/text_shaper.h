#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_library.h"
#include "platform/text/rich_text.h"
#include "platform/text/text_color.h"
#include "platform/text/text_language.h"

namespace tov {

enum class TextAlignment { Left, Center, Right };

struct ShapeOptions {
  int pixelSize = 32;  // size of text outside <size> tags, and of empty lines
  float maxWidth = 0;  // pixels; 0 or less: lines end only at line feeds
  TextAlignment alignment = TextAlignment::Left;
  TextLanguage language = TextLanguage::English;
  float lineSpacing = 1.0f;  // multiplies the fonts' line height
  // Paragraphs with no strong direction of their own read right to left
  // (a right-to-left layout); Arabic texts do so anyway.
  bool rightToLeft = false;
};

// One positioned glyph. Pixels, y down; offsets are from the pen position.
struct ShapedGlyph {
  int faceId = kNoFace;  // kNoFace for sprites and for characters no font has
  std::uint32_t glyphId = 0;
  std::uint32_t cluster = 0;  // byte offset in the source string of the cluster's first character
  float xOffset = 0;
  float yOffset = 0;
  float xAdvance = 0;
  float yAdvance = 0;
  int pixelSize = 0;
  TextColor color;
  int spriteIndex = -1;  // >= 0: an inline sprite slot
  bool missing = false;  // no font draws this character: draw a box
  bool rightToLeft = false;
  // Extent above and below the baseline of a sprite slot or a missing-glyph box.
  float boxAscent = 0;
  float boxDescent = 0;
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;  // visual order, left to right
  float x = 0;                      // left edge after alignment, from the left of the text box
  float top = 0;                    // from the top of the text box
  float baseline = 0;               // from the top of the text box
  float width = 0;                  // without trailing spaces
  float height = 0;
  float ascent = 0;
  float descent = 0;
  std::uint32_t sourceBegin = 0;  // byte range of the line in the source string
  std::uint32_t sourceEnd = 0;
};

struct ShapedText {
  std::vector<ShapedLine> lines;
  float width = 0;       // the alignment box: maxWidth when set, else the widest line
  float height = 0;      // sum of line heights
  int missingCount = 0;  // characters drawn as boxes
};

// Turns text into lines of positioned glyphs: splits it into runs by script,
// font and size, orders right-to-left runs with FriBidi, shapes every run with
// HarfBuzz, breaks lines to a width and aligns them.
class TextShaper {
 public:
  explicit TextShaper(FontLibrary& fonts);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  ShapedText Shape(const RichText& text, const ShapeOptions& options);
  // Plain text (no tags) in options.pixelSize and white.
  ShapedText Shape(std::string_view utf8, const ShapeOptions& options);

  FontLibrary& Fonts() { return fonts_; }

 private:
  struct Context;
  struct Run;
  void ShapeRun(Context& context, const Run& run, std::size_t begin, std::size_t end,
                std::vector<ShapedGlyph>& out);

  FontLibrary& fonts_;
  hb_buffer_t* buffer_ = nullptr;
};

}  // namespace tov
