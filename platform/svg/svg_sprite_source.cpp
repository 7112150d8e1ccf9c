/*
 * Turns a folder of SVG files into RGBA sprites with librsvg and cairo. Load collects and sorts
 * the files, then passes each one to LoadSvgSprite, which reads the text, takes the slice borders
 * from it, parses the same text into a librsvg handle, finds the size and rasterises. A step that
 * fails is logged through Fault and ends in PlaceholderSprite, so a bad file still yields a sprite
 * under its name. Sizes and borders stay in canvas units; only the pixel buffer depends on the
 * scale.
 */
#include "platform/svg/svg_sprite_source.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "engine/core/log.h"

namespace tov::svg {
namespace {

// A picture wider or taller than this (in pixels, after scaling) is refused:
// nothing in the UI needs it and a typo in a width must not eat the memory.
constexpr int kMaxPixels = 4096;
// Files larger than this are no hand-drawn UI art.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
// Used while the picture's own size is unknown or refused; failures after that point keep the real
// size, so the layout around the picture does not shift.
constexpr glm::vec2 kPlaceholderSize{64.0f, 64.0f};

// Only logs. The caller still has to return the placeholder itself.
void Fault(const std::filesystem::path& file, const std::string& what) {
  Log::Error("UI art " + file.string() + ": " + what + "; drawing a placeholder");
}

// Fills `text` on success and `why` on failure, never both.
bool ReadText(const std::filesystem::path& file, std::string& text, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = "not found";
    return false;
  }
  // The size is checked before anything is read, so an oversized file is never pulled into memory.
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (ec || bytes > kMaxFileBytes) {
    why = ec ? "cannot read its size" : "larger than 4 MB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  // A file that could not be opened has its fail bit set without end-of-file, which is what this
  // test catches.
  if (!in.good() && !in.eof()) {
    why = "cannot be read";
    return false;
  }
  text = out.str();
  return true;
}

// data-slice="l t r b" on the root element; zero without one. False with
// the reason when the attribute is there but not four numbers.
bool SliceBorders(const std::string& text, glm::vec4& border, std::string& why) {
  // Cleared first, because a missing root element or a missing attribute returns true and must
  // mean no borders.
  border = glm::vec4(0.0f);
  const size_t open = text.find("<svg");
  if (open == std::string::npos) return true;
  const size_t close = text.find('>', open);
  // Only the root tag is searched, so a data-slice on a child element is not picked up. For <svg
  // width="64"> the tag opens at 0 and closes at 15, giving the 15 characters before the bracket.
  const std::string root = text.substr(open, close == std::string::npos ? close : close - open);
  // Static, so the pattern is compiled once and not for each picture.
  static const std::regex attribute(R"(data-slice\s*=\s*"([^"]*)\")");
  std::smatch m;
  if (!std::regex_search(root, m, attribute)) return true;
  std::istringstream values(m[1].str());
  glm::vec4 b;
  std::string rest;
  // Reading `rest` must fail: "4 4 4" stops at the fourth number and "4 4 4 4 4" leaves a fifth in
  // `rest`, and both are refused with `border` still zero.
  if (!(values >> b.x >> b.y >> b.z >> b.w) || (values >> rest)) {
    why = "data-slice=\"" + m[1].str() + "\" is not four numbers (left top right bottom)";
    return false;
  }
  border = b;
  return true;
}

// The file's size in units: width and height, else the viewBox.
bool IntrinsicSize(RsvgHandle* handle, glm::vec2& size) {
  double w = 0.0, h = 0.0;
  // A size that librsvg cannot express in pixels, such as a percentage, falls through to the
  // viewBox: "0 0 24 16" then gives 24 x 16.
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0.0 && h > 0.0) {
    size = {static_cast<float>(w), static_cast<float>(h)};
    return true;
  }
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength width, height;
  RsvgRectangle viewBox;
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                       &viewBox);
  if (!hasViewBox || viewBox.width <= 0.0 || viewBox.height <= 0.0) return false;
  size = {static_cast<float>(viewBox.width), static_cast<float>(viewBox.height)};
  return true;
}

// Cairo's premultiplied native-endian ARGB words to straight RGBA bytes.
// Fully transparent pixels take the colour of an opaque neighbour, so
// filtering at the picture's edges blends towards the outline rather than
// towards black.
render::Image ToStraightRgba(cairo_surface_t* surface, int width, int height) {
  render::Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // The stride is in bytes and is cairo's choice, so rows are stepped on the byte pointer and
    // not by width.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      uint8_t* out = image.At(x, y);
      for (int c = 0; c < 3; ++c) {
        // Shifts of 16, 8 and 0 pick red, green and blue in turn.
        const uint32_t v = (p >> (16 - 8 * c)) & 0xffu;
        // Undoes the premultiplication, rounding to nearest: value 64 at alpha 128 gives (16320 +
        // 64) / 128 = 128. Alpha 0 is handled apart because it would divide by zero.
        out[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
      }
      out[3] = static_cast<uint8_t>(a);
    }
  }
  // Neighbours are read from `image` and results written to this copy, so a filled pixel cannot
  // feed the next one and the colour spreads by exactly one pixel.
  render::Image bled = image;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (image.At(x, y)[3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const uint8_t* q = image.At(nx, ny);
          // Any alpha above zero counts as a neighbour, not only full opacity.
          if (q[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += q[c];
          ++n;
        }
      if (n == 0) continue;
      // Only the colour changes; alpha stays 0, so the pixel remains invisible.
      for (int c = 0; c < 3; ++c) bled.At(x, y)[c] = static_cast<uint8_t>(sum[c] / n);
    }
  return bled;
}

bool Rasterise(RsvgHandle* handle, int width, int height, render::Image& image, std::string& why) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // On failure cairo returns a surface in an error state rather than null, and that surface still
  // has to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    why = "no memory for a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  // librsvg fits the document to this viewport, so the scaling happens here and the cairo context
  // needs no transform.
  const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  if (!drawn) {
    why = std::string("cannot be drawn: ") + (error ? error->message : "unknown reason");
    if (error) g_error_free(error);
    cairo_surface_destroy(surface);
    return false;
  }
  // Cairo requires a flush before its pixel memory is read directly.
  cairo_surface_flush(surface);
  image = ToStraightRgba(surface, width, height);
  cairo_surface_destroy(surface);
  return true;
}

// Zero, negative, infinite and NaN scales all become 1, so later size arithmetic starts from a
// usable factor.
float SaneScale(float scale) {
  if (std::isfinite(scale) && scale > 0.0f) return scale;
  Log::Error("UI art: scale " + std::to_string(scale) + " is not a positive number; using 1");
  return 1.0f;
}

}  // namespace

SpriteArt PlaceholderSprite(std::string name, glm::vec2 size, float scale) {
  SpriteArt art;
  art.name = std::move(name);
  art.size = size;
  art.placeholder = true;
  // Clamping gives at least one pixel: 64 units at scale 2 make 128, while 0.2 units at scale 1
  // round to 0 and become 1.
  const int w = std::clamp(static_cast<int>(std::lround(size.x * SaneScale(scale))), 1, kMaxPixels);
  const int h = std::clamp(static_cast<int>(std::lround(size.y * SaneScale(scale))), 1, kMaxPixels);
  art.pixels.width = w;
  art.pixels.height = h;
  art.pixels.pixels.resize(static_cast<size_t>(w) * h * 4);
  // About eight cells along the shorter side, but none under 4 pixels: 64 gives cells of 8, 16
  // gives 4.
  const int cell = std::max(4, std::min(w, h) / 8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      uint8_t* p = art.pixels.At(x, y);
      p[0] = 255;
      // Green alone switches the cell between magenta and white.
      p[1] = magenta ? 0 : 255;
      p[2] = 255;
      p[3] = 255;
    }
  return art;
}

SpriteArt LoadSvgSprite(const std::filesystem::path& file, std::string name, float scale) {
  scale = SaneScale(scale);
  std::string text, why;
  glm::vec4 border;
  if (!ReadText(file, text, why) || !SliceBorders(text, border, why)) {
    Fault(file, why);
    return PlaceholderSprite(std::move(name), kPlaceholderSize, scale);
  }
  GError* error = nullptr;
  // Owns the reference from librsvg; the unique_ptr skips the unref when parsing returned null.
  std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error),
      &g_object_unref);
  if (handle == nullptr) {
    Fault(file, std::string("not readable SVG: ") + (error ? error->message : "unknown reason"));
    if (error) g_error_free(error);
    return PlaceholderSprite(std::move(name), kPlaceholderSize, scale);
  }
  SpriteArt art;
  // From here the name lives in `art`, so later exits move it from there.
  art.name = std::move(name);
  if (!IntrinsicSize(handle.get(), art.size)) {
    Fault(file, "has neither a width and height nor a viewBox");
    return PlaceholderSprite(std::move(art.name), kPlaceholderSize, scale);
  }
  // 30 x 20 units at scale 1.5 become 45 x 30 pixels, while art.size keeps 30 x 20.
  const int w = static_cast<int>(std::lround(art.size.x * scale));
  const int h = static_cast<int>(std::lround(art.size.y * scale));
  if (w < 1 || h < 1 || w > kMaxPixels || h > kMaxPixels) {
    Fault(file, "drawn at " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, outside 1 to " + std::to_string(kMaxPixels));
    return PlaceholderSprite(std::move(art.name), kPlaceholderSize, scale);
  }
  // Both sides are in unscaled units. Left and right borders of 16 fit a width of 32; 20 and 20 do
  // not.
  if (border.x + border.z > art.size.x || border.y + border.w > art.size.y)
    why = "its data-slice borders are larger than the picture";
  else if (Rasterise(handle.get(), w, h, art.pixels, why))
    why.clear();
  // A non-empty `why` is the failure signal for both the border check and the drawing.
  if (!why.empty()) {
    Fault(file, why);
    return PlaceholderSprite(std::move(art.name), art.size, scale);
  }
  art.border = border;
  return art;
}

std::vector<SpriteArt> SvgSpriteSource::Load(float scale) {
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  std::error_code ec;
  // An error while stepping ends the walk; files collected before it are still loaded.
  for (std::filesystem::recursive_directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    // The comparison is case-sensitive, so "coin.SVG" is skipped.
    if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
    std::filesystem::path relative = it->path().lexically_relative(folder_);
    relative.replace_extension();
    files.emplace_back(relative.generic_string(), it->path());
  }
  if (ec) Log::Error("UI art: cannot read the folder " + folder_.string() + ": " + ec.message());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  std::vector<SpriteArt> art;
  art.reserve(files.size());
  for (auto& [name, path] : files) art.push_back(LoadSvgSprite(path, std::move(name), scale));
  return art;
}

}  // namespace tov::svg
