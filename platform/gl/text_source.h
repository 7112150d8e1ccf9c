#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ui_list.h"

namespace tov::gl {

// One glyph of laid-out text: pixels relative to the top left of the text
// block (y down) and the glyph's place in an atlas page.
struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  int page = 0;
};

struct TextBlock {
  std::vector<GlyphQuad> glyphs;
  glm::vec2 size{0.0f};  // width of the widest line, height of all lines
};

// Single-channel coverage page of a glyph atlas; version grows when it changes.
struct AtlasPage {
  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;
  uint64_t version = 0;
};

// Turns text into glyph quads over atlas pages. The renderer uploads the
// pages and draws the quads; the text backend owns shaping and rasterising.
class TextSource {
 public:
  virtual ~TextSource() = default;
  // wrapWidth > 0 breaks lines at that many pixels; lines align inside the
  // block by `align`.
  virtual void Layout(std::string_view utf8, int font, float pixelSize, float wrapWidth,
                      render::TextAlign align, TextBlock& out) = 0;
  virtual int PageCount() const = 0;
  virtual AtlasPage Page(int index) const = 0;
  // Empty texels kept round every glyph in the atlas (room for outlines).
  virtual int GlyphPadding() const = 0;
};

}  // namespace tov::gl
