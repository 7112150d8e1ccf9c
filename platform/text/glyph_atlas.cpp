/*
 * Draws glyphs the first time they are asked for and keeps them in square pages. Find checks the
 * cache, rasterizes on a miss, reserves a rectangle through Place, copies the pixels there and
 * widens the page's dirty rectangle, which stays until MarkClean. Pages are divided into
 * horizontal shelves that fill from left to right, and space comes back only when Clear drops them
 * all. Cached entries hold page numbers and coordinates, so cache and pages must be emptied
 * together.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>

#include "engine/core/log.h"
#include "platform/text/glyph_rasterizer.h"

namespace tov {

namespace {

constexpr int kShelfStep = 4;  // shelf heights are rounded up to this, so similar glyphs share
constexpr std::size_t kMaxErrors = 64;

// Packs face into bits 48-63, pixel size into 32-47 and glyph into the low 32: face 2, size 16,
// glyph 5 gives 0x0002001000000005. The 16-bit casts keep a negative value from spilling into the
// other fields.
std::uint64_t Key(int faceId, std::uint32_t glyphId, int pixelSize) {
  return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(faceId)) << 48) |
         (static_cast<std::uint64_t>(static_cast<std::uint16_t>(pixelSize)) << 32) | glyphId;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontLibrary& fonts, AtlasOptions options)
    : fonts_(fonts), options_(options) {
  options_.pageSize = std::clamp(options_.pageSize, 16, 8192);
  options_.maxPages = std::max(1, options_.maxPages);
  options_.padding = std::clamp(options_.padding, 0, 8);
}

void GlyphAtlas::RecordError(std::string message) {
  // Past the limit a message is neither logged nor stored. A full atlas reports on every failed
  // Find, so this also bounds the log.
  if (errors_.size() >= kMaxErrors) return;
  Log::Error(message);
  errors_.push_back(std::move(message));
}

bool GlyphAtlas::AddPage() {
  if (static_cast<int>(pages_.size()) >= options_.maxPages) return false;
  PageState state;
  state.page.width = options_.pageSize;
  state.page.height = options_.pageSize;
  state.page.pixels.assign(static_cast<std::size_t>(options_.pageSize) * options_.pageSize, 0);
  // Leaves the top margin empty; shelves start at x = padding for the same reason on the left.
  state.nextShelfY = options_.padding;
  pages_.push_back(std::move(state));
  return true;
}

// Tries a snug shelf, then a new shelf on an existing page, then any shelf tall enough, then a new
// page. The outputs are written only on success. The caller must have checked that the glyph plus
// padding on both sides fits a page, since a new shelf does not test the width.
bool GlyphAtlas::Place(int width, int height, int& pageIndex, int& x, int& y) {
  const int pad = options_.padding;
  const int size = options_.pageSize;
  // Only the right and bottom padding is added here; the left and top come from where shelves
  // start.
  const int needW = width + pad;
  const int needH = height + pad;

  // Picks the lowest shelf that fits. Unless anyHeight is set, overly tall ones are skipped: needH
  // 11 accepts heights 11 to 20 (11 + 5 + 4).
  auto tryShelves = [&](bool anyHeight) {
    int bestPage = -1;
    std::size_t bestShelf = 0;
    int bestHeight = 0;
    for (std::size_t p = 0; p < pages_.size(); ++p) {
      for (std::size_t s = 0; s < pages_[p].shelves.size(); ++s) {
        const Shelf& shelf = pages_[p].shelves[s];
        if (shelf.height < needH || shelf.x + needW > size) continue;
        // Keep small glyphs off tall shelves while there is other room.
        if (!anyHeight && shelf.height > needH + needH / 2 + kShelfStep) continue;
        if (bestPage < 0 || shelf.height < bestHeight) {
          bestPage = static_cast<int>(p);
          bestShelf = s;
          bestHeight = shelf.height;
        }
      }
    }
    if (bestPage < 0) return false;
    Shelf& shelf = pages_[static_cast<std::size_t>(bestPage)].shelves[bestShelf];
    pageIndex = bestPage;
    x = shelf.x;
    y = shelf.y;
    shelf.x += needW;
    return true;
  };
  auto tryNewShelf = [&](std::size_t p) {
    PageState& state = pages_[p];
    // Rounds up to a multiple of the step, so 13 becomes 16.
    const int rounded = (needH + kShelfStep - 1) / kShelfStep * kShelfStep;
    const int room = size - state.nextShelfY;
    if (room < needH) return false;
    // Near the page bottom the rounded height may not fit, so the shelf takes what is left, which
    // is still at least needH.
    Shelf shelf{state.nextShelfY, std::min(rounded, room), pad};
    state.nextShelfY += shelf.height;
    pageIndex = static_cast<int>(p);
    x = shelf.x;
    y = shelf.y;
    shelf.x += needW;
    state.shelves.push_back(shelf);
    return true;
  };

  if (tryShelves(false)) return true;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    if (tryNewShelf(p)) return true;
  }
  // Wasting height on a tall shelf is preferred to allocating another page.
  if (tryShelves(true)) return true;
  if (!AddPage()) return false;
  return tryNewShelf(pages_.size() - 1);
}

AtlasGlyph GlyphAtlas::Find(int faceId, std::uint32_t glyphId, int pixelSize) {
  const std::uint64_t key = Key(faceId, glyphId, pixelSize);
  if (const auto it = cache_.find(key); it != cache_.end()) return it->second;

  AtlasGlyph glyph;
  GlyphBitmap bitmap = RasterizeGlyph(fonts_, faceId, glyphId, pixelSize);
  ++rasterized_;
  if (!bitmap.error.empty()) {
    RecordError(std::move(bitmap.error));
    // Failures are cached with ok false, so a bad glyph is rasterized and reported once until
    // Clear.
    cache_.emplace(key, glyph);
    return glyph;
  }
  glyph.bearingX = bitmap.bearingX;
  glyph.bearingY = bitmap.bearingY;
  glyph.width = bitmap.width;
  glyph.height = bitmap.height;
  // A glyph without ink succeeds but takes no room: page stays -1 and the bearings are kept.
  if (bitmap.width == 0 || bitmap.height == 0) {
    glyph.ok = true;
    glyph.width = glyph.height = 0;
    cache_.emplace(key, glyph);
    return glyph;
  }
  const int pad = options_.padding;
  // With 1024 px pages and padding 1, the largest side that fits is 1022.
  if (bitmap.width + 2 * pad > options_.pageSize || bitmap.height + 2 * pad > options_.pageSize) {
    RecordError("glyph " + std::to_string(glyphId) + " at " + std::to_string(pixelSize) +
                " px is " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
                " pixels, larger than an atlas page of " + std::to_string(options_.pageSize));
    glyph.width = glyph.height = 0;
    cache_.emplace(key, glyph);
    return glyph;
  }
  int page = -1, x = 0, y = 0;
  if (!Place(bitmap.width, bitmap.height, page, x, y)) {
    // Not cached: after a Clear there may be room again.
    RecordError("glyph atlas is full (" + std::to_string(options_.maxPages) + " pages of " +
                std::to_string(options_.pageSize) + " px)");
    glyph.width = glyph.height = 0;
    return glyph;
  }
  // Take this reference after Place, which may add a page and move the vector's storage.
  AtlasPage& target = pages_[static_cast<std::size_t>(page)].page;
  for (int row = 0; row < bitmap.height; ++row) {
    std::copy_n(bitmap.pixels.data() + static_cast<std::size_t>(row) * bitmap.width, bitmap.width,
                target.pixels.data() + static_cast<std::size_t>(y + row) * target.width + x);
  }
  // A clean page has an all-zero rectangle; merging with it would stretch the upload to the page's
  // corner, so the first glyph sets it outright.
  if (!target.dirty) {
    target.dirty = true;
    target.dirtyX0 = x;
    target.dirtyY0 = y;
    target.dirtyX1 = x + bitmap.width;
    target.dirtyY1 = y + bitmap.height;
  } else {
    target.dirtyX0 = std::min(target.dirtyX0, x);
    target.dirtyY0 = std::min(target.dirtyY0, y);
    target.dirtyX1 = std::max(target.dirtyX1, x + bitmap.width);
    target.dirtyY1 = std::max(target.dirtyY1, y + bitmap.height);
  }
  glyph.ok = true;
  glyph.page = page;
  glyph.x = x;
  glyph.y = y;
  const float inv = 1.0f / static_cast<float>(options_.pageSize);
  glyph.u0 = static_cast<float>(x) * inv;
  glyph.v0 = static_cast<float>(y) * inv;
  glyph.u1 = static_cast<float>(x + bitmap.width) * inv;
  glyph.v1 = static_cast<float>(y + bitmap.height) * inv;
  cache_.emplace(key, glyph);
  return glyph;
}

void GlyphAtlas::MarkClean(int index) {
  // An index outside the pages is ignored.
  if (index < 0 || index >= PageCount()) return;
  AtlasPage& page = pages_[static_cast<std::size_t>(index)].page;
  page.dirty = false;
  page.dirtyX0 = page.dirtyY0 = page.dirtyX1 = page.dirtyY1 = 0;
}

void GlyphAtlas::Clear() {
  pages_.clear();
  cache_.clear();
  // Errors and the rasterized count survive a clear.
  ++generation_;
}

}  // namespace tov
