#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/font_library.h"

namespace tov {

struct AtlasOptions {
  int pageSize = 1024;  // pages are square, one byte per pixel
  int maxPages = 8;
  int padding = 1;  // empty pixels around every glyph, so filtering does not bleed
};

// One page of 8-bit coverage, rows top to bottom. The renderer uploads it when
// `dirty` is set (at least the dirty rectangle) and then calls MarkClean.
struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  bool dirty = false;
  int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;  // half-open
};

struct AtlasGlyph {
  bool ok = false;                          // false: could not be drawn (see GlyphAtlas::Errors)
  int page = -1;                            // -1 for glyphs with no ink (spaces)
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the page
  int bearingX = 0;                         // pen to left edge
  int bearingY = 0;                         // baseline up to top edge
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Rasterises glyphs on first use into shelf-packed pages and keeps them, keyed
// by face, glyph and pixel size.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(const FontLibrary& fonts, AtlasOptions options = {});

  AtlasGlyph Find(int faceId, std::uint32_t glyphId, int pixelSize);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  const AtlasPage& Page(int index) const { return pages_[static_cast<std::size_t>(index)].page; }
  void MarkClean(int index);

  // Forgets every glyph and page; uv rectangles handed out before are void.
  // Generation() counts the clears so holders of old layouts can tell.
  void Clear();
  int Generation() const { return generation_; }

  std::size_t CachedCount() const { return cache_.size(); }
  int RasterizedCount() const { return rasterized_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  const AtlasOptions& Options() const { return options_; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };
  struct PageState {
    AtlasPage page;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
  };

  bool Place(int width, int height, int& page, int& x, int& y);
  bool AddPage();
  void RecordError(std::string message);

  const FontLibrary& fonts_;
  AtlasOptions options_;
  std::vector<PageState> pages_;
  std::unordered_map<std::uint64_t, AtlasGlyph> cache_;
  std::vector<std::string> errors_;
  int rasterized_ = 0;
  int generation_ = 0;
};

}  // namespace tov
