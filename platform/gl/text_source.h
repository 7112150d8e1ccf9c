#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/render/ui_list.h"

namespace tov::gl {

enum class GlyphKind : uint8_t {
  Glyph,   // coverage from atlas page `page`
  Solid,   // a filled rectangle (missing-character boxes, stand-in text)
  Sprite,  // inline sprite number `sprite` (<sprite=N>) drawn into the rectangle
};

// One piece of laid-out text: pixels relative to the top left of the text
// block (y down), its look, and for glyphs the place in an atlas page.
struct GlyphQuad {
  GlyphKind kind = GlyphKind::Glyph;
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  int page = -1;
  int sprite = -1;
  glm::vec4 tint{1.0f};  // colour tags; multiplies the text's colour
};

struct TextBlock {
  std::vector<GlyphQuad> glyphs;
  glm::vec2 size{0.0f};  // the alignment box: wrap width or widest line, all lines' height
};

// Single-channel coverage page of a glyph atlas, rows top down. `version`
// grows whenever the page changes; rows dirtyY0..dirtyY1 (half-open) changed
// since the previous call for this page.
struct AtlasPage {
  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;
  uint64_t version = 0;
  int dirtyY0 = 0, dirtyY1 = 0;
};

// Turns text into glyph quads over atlas pages. The renderer uploads the
// pages and draws the quads; the text backend owns shaping and rasterising.
class TextSource {
 public:
  virtual ~TextSource() = default;
  // wrapWidth > 0 breaks lines at that many pixels; lines align inside the
  // block by `align`.
  virtual void Layout(std::string_view utf8, float pixelSize, float wrapWidth,
                      render::TextAlign align, TextBlock& out) = 0;
  // The font name of the texts laid out next (empty: the default font).
  virtual void UseFont(std::string_view font) { (void)font; }
  // The base direction of the texts laid out next (see render::TextStyle).
  virtual void UseRightToLeft(bool rightToLeft) { (void)rightToLeft; }
  virtual int PageCount() const = 0;
  // Hands out the page and takes note that its changes have been seen.
  virtual AtlasPage Page(int index) = 0;
  // Empty texels kept round every glyph in the atlas (room for outlines).
  virtual int GlyphPadding() const = 0;
};

}  // namespace tov::gl
