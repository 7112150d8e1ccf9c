/*
 * Adapts the text system to the renderer's text interface: its laid-out quads become GlyphQuads
 * and its atlas pages become versioned views. UseFont and UseRightToLeft set state that the
 * following Layout calls read and put in their cache key, so they must run before the layout they
 * are meant for. Cached layouts and page versions both follow the atlas generation, because the
 * quads point at places in pages that a cleared atlas no longer holds.
 */
#include "platform/gl/text_system_source.h"

#include <algorithm>
#include <cmath>

namespace tov::gl {

namespace {

TextAlignment ToAlignment(render::TextAlign align) {
  switch (align) {
    case render::TextAlign::Left:
      return TextAlignment::Left;
    case render::TextAlign::Right:
      return TextAlignment::Right;
    case render::TextAlign::Center:
      break;
  }
  return TextAlignment::Center;
}

glm::vec4 ToTint(const TextColor& c) {
  return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

}  // namespace

void TextSystemSource::SetLanguage(TextLanguage language) {
  // The current language changes too, so the new one takes effect without a UseFont call and
  // replaces whatever a font name had chosen.
  baseLanguage_ = language_ = language;
}

void TextSystemSource::UseFont(std::string_view font) {
  language_ = LanguageOfFont(font).value_or(baseLanguage_);
}

void TextSystemSource::Layout(std::string_view utf8, float pixelSize, float wrapWidth,
                              render::TextAlign align, TextBlock& out) {
  // The rounded numbers go into both the key and the style, so 23.6 and 24.2 pixels share one
  // layout at size 24.
  const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
  const int wrap = wrapWidth > 0.0f ? static_cast<int>(std::lround(wrapWidth)) : 0;
  key_.assign(utf8);
  // Everything that changes the result must be in the key. "Hi" at 24 pixels wrapped at 300 gives
  // "Hi", the separator, "24,300," and then one character each for alignment, language and
  // direction.
  key_ += '\x1f';
  key_ += std::to_string(size);
  key_ += ',';
  key_ += std::to_string(wrap);
  key_ += ',';
  key_ += static_cast<char>('0' + static_cast<int>(align));
  key_ += static_cast<char>('A' + static_cast<int>(language_));
  key_ += rightToLeft_ ? 'r' : 'l';
  // A new atlas generation makes the stored texture coordinates stale. A full cache is also
  // dropped whole, so no order of use has to be kept.
  if (cacheGeneration_ != text_.Atlas().Generation() || cache_.size() >= kMaxCachedLayouts) {
    cache_.clear();
    cacheGeneration_ = text_.Atlas().Generation();
  }
  if (auto it = cache_.find(key_); it != cache_.end()) {
    out = it->second;
    return;
  }

  TextStyle style;
  style.pixelSize = size;
  style.maxWidth = static_cast<float>(wrap);
  style.alignment = ToAlignment(align);
  style.language = language_;
  style.rightToLeft = rightToLeft_;
  const tov::TextLayout layout = text_.LayoutText(utf8, style);
  lastError_ = layout.error;

  out.glyphs.clear();
  out.size = {layout.width, layout.height};
  for (const TextQuad& q : layout.quads) {
    GlyphQuad g;
    g.min = {q.x0, q.y0};
    g.max = {q.x1, q.y1};
    g.tint = ToTint(q.color);
    switch (q.kind) {
      case QuadKind::Glyph:
        g.kind = GlyphKind::Glyph;
        g.page = q.page;
        g.uvMin = {q.u0, q.v0};
        g.uvMax = {q.u1, q.v1};
        out.glyphs.push_back(g);
        break;
      case QuadKind::Sprite:
        g.kind = GlyphKind::Sprite;
        g.sprite = q.spriteIndex;
        out.glyphs.push_back(g);
        break;
      case QuadKind::Box: {
        // An outlined box: four thin solid bars.
        g.kind = GlyphKind::Solid;
        // The bars grow with the text but stay at least one pixel thick: size 12 gives 1, size 40
        // gives round(2.5) = 3.
        const float t = std::max(1.0f, std::round(size / 16.0f));
        const glm::vec2 a = g.min, b = g.max;
        const glm::vec4 bars[4] = {{a.x, a.y, b.x, a.y + t},
                                   {a.x, b.y - t, b.x, b.y},
                                   {a.x, a.y, a.x + t, b.y},
                                   {b.x - t, a.y, b.x, b.y}};
        for (const glm::vec4& bar : bars) {
          g.min = {bar.x, bar.y};
          g.max = {bar.z, bar.w};
          out.glyphs.push_back(g);
        }
        break;
      }
    }
  }
  // The atlas may have been cleared while laying out; cache only valid layouts.
  if (layout.atlasGeneration == text_.Atlas().Generation()) cache_.emplace(key_, out);
}

int TextSystemSource::PageCount() const {
  return text_.Atlas().PageCount();
}

AtlasPage TextSystemSource::Page(int index) {
  GlyphAtlas& atlas = text_.Atlas();
  if (index < 0 || index >= atlas.PageCount()) return {};
  if (versions_.size() < static_cast<size_t>(atlas.PageCount()))
    versions_.resize(static_cast<size_t>(atlas.PageCount()));
  // A page last handed out as version 5 goes to 7 here and, if it is dirty, to 8 below.
  if (pageGeneration_ != atlas.Generation()) {
    // A cleared atlas starts its pages afresh: skip two versions so every
    // page is uploaded whole, not just its newly dirty rows.
    for (PageVersion& pv : versions_) pv.version += 2;
    pageGeneration_ = atlas.Generation();
  }
  PageVersion& v = versions_[static_cast<size_t>(index)];
  const tov::AtlasPage& page = atlas.Page(index);
  // The dirty rows are copied before MarkClean, and each change is reported once: a second call
  // without new glyphs returns the same version and an empty row range.
  if (page.dirty) {
    ++v.version;
    v.dirtyY0 = page.dirtyY0;
    v.dirtyY1 = page.dirtyY1;
    atlas.MarkClean(index);
  } else {
    v.dirtyY0 = v.dirtyY1 = 0;
  }
  AtlasPage view;
  view.width = page.width;
  view.height = page.height;
  view.pixels = page.pixels.data();
  view.version = v.version;
  view.dirtyY0 = v.dirtyY0;
  view.dirtyY1 = v.dirtyY1;
  return view;
}

int TextSystemSource::GlyphPadding() const {
  return text_.Atlas().Options().padding;
}

}  // namespace tov::gl
