#include "platform/text/text_shaper.h"

#include <hb.h>

#include <algorithm>
#include <limits>

#include "platform/text/bidi_levels.h"
#include "platform/text/line_breaks.h"
#include "platform/text/script_resolver.h"
#include "platform/text/utf8.h"

namespace tov {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Em fractions for characters no font can draw.
constexpr float kBoxAdvance = 0.6f;
constexpr float kBoxAscent = 0.7f;
constexpr float kSpaceAdvance = 0.26f;

bool IsNeutralScript(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

bool StaysWithPrevious(char32_t c) {
  if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
      (c >= 0xE0100 && c <= 0xE01EF)) {
    return true;
  }
  const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// What HarfBuzz is given for characters it should not see as they are.
char32_t ForShaping(char32_t c) {
  if (c == U'\t') return U' ';
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return 0x200B;  // invisible
  return c;
}

struct Paragraph {
  std::size_t begin, end;  // code points, the separator excluded
};

// Paragraphs end at line separators, which belong to no line; CR LF is one.
std::vector<Paragraph> SplitParagraphs(const std::vector<char32_t>& text) {
  std::vector<Paragraph> paragraphs;
  const std::size_t n = text.size();
  std::size_t begin = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsLineSeparator(text[i])) continue;
    if (text[i] == U'\n' && i > 0 && text[i - 1] == U'\r') {
      begin = i + 1;
      continue;
    }
    paragraphs.push_back({begin, i});
    begin = i + 1;
  }
  if (begin < n || n == 0 || IsLineSeparator(text[n - 1])) paragraphs.push_back({begin, n});
  return paragraphs;
}

// Greedy: a line ends at the last opportunity that still fits; a word wider
// than the line is cut before the cluster that does not fit. Spaces may hang
// past the end.
std::vector<std::pair<std::size_t, std::size_t>> BreakParagraph(
    const Paragraph& paragraph, const std::vector<char32_t>& text,
    const std::vector<float>& advances, const std::vector<bool>& clusterStarts,
    const std::vector<LineBreak>& breaks, float maxWidth) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t lineStart = paragraph.begin;
  std::size_t lastBreak = kNone;
  float width = 0.0f;
  for (std::size_t i = paragraph.begin; i < paragraph.end; ++i) {
    if (i > lineStart && breaks[i] == LineBreak::Allowed) lastBreak = i;
    const float advance = advances[i];
    while (maxWidth > 0.0f && !IsBreakingSpace(text[i]) && i > lineStart &&
           width + advance > maxWidth + 0.01f) {
      std::size_t cut = kNone;
      if (lastBreak != kNone && lastBreak > lineStart) {
        cut = lastBreak;
      } else {
        std::size_t j = i;
        while (j > lineStart && !clusterStarts[j]) --j;
        if (j > lineStart) cut = j;
      }
      if (cut == kNone) break;  // one cluster wider than the line: let it stick out
      lines.emplace_back(lineStart, cut);
      lineStart = cut;
      lastBreak = kNone;
      width = 0.0f;
      for (std::size_t k = cut; k < i; ++k) width += advances[k];
    }
    width += advance;
  }
  lines.emplace_back(lineStart, paragraph.end);
  return lines;
}

}  // namespace

struct TextShaper::Run {
  std::size_t begin = 0;  // code point range
  std::size_t end = 0;
  std::size_t paragraphBegin = 0;
  std::size_t paragraphEnd = 0;
  std::uint8_t level = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  int face = kNoFace;
  int pixelSize = 0;
  int spriteIndex = -1;
  std::vector<ShapedGlyph> glyphs;  // the whole run, visual order
};

struct TextShaper::Context {
  Context(const RichText& text, const ShapeOptions& shapeOptions)
      : rich(text), options(shapeOptions) {}

  const RichText& rich;
  const ShapeOptions& options;
  std::vector<char32_t> codePoints;  // as given to the shaper
  std::vector<std::uint32_t> byteOffsets;
  std::vector<const RichSpan*> spans;
  std::vector<std::uint8_t> levels;
  std::vector<float> advances;
  std::vector<bool> clusterStarts;
  // Cutting the text before this code point changes the shaping on both sides.
  std::vector<bool> unsafeToBreak;
  hb_language_t language = HB_LANGUAGE_INVALID;
  int primaryFace = kNoFace;
  int missingCount = 0;

  std::uint32_t SourceOffset(std::size_t codePoint) const {
    const std::uint32_t plain = codePoint < byteOffsets.size()
                                    ? byteOffsets[codePoint]
                                    : static_cast<std::uint32_t>(rich.text.size());
    return rich.sourceOffsets.empty() ? plain : rich.sourceOffsets[plain];
  }
};

TextShaper::TextShaper(FontLibrary& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {}

TextShaper::~TextShaper() {
  hb_buffer_destroy(buffer_);
}

ShapedText TextShaper::Shape(std::string_view utf8, const ShapeOptions& options) {
  return Shape(PlainRichText(utf8, options.pixelSize, TextColor{}), options);
}

void TextShaper::ShapeRun(Context& context, const Run& run, std::size_t begin, std::size_t end,
                          std::vector<ShapedGlyph>& out) {
  const bool rtl = run.level % 2 == 1;
  const float size = static_cast<float>(run.pixelSize);
  const std::size_t first = out.size();

  auto base = [&](std::size_t codePoint) {
    ShapedGlyph glyph;
    glyph.cluster = context.SourceOffset(codePoint);
    glyph.pixelSize = run.pixelSize;
    glyph.color =
        context.spans[codePoint] != nullptr ? context.spans[codePoint]->color : TextColor{};
    glyph.rightToLeft = rtl;
    return glyph;
  };

  if (run.spriteIndex >= 0 || run.face == kNoFace) {
    const FontFaceInfo& info = fonts_.Info(context.primaryFace);
    for (std::size_t i = begin; i < end; ++i) {
      ShapedGlyph glyph = base(i);
      if (run.spriteIndex >= 0) {
        glyph.spriteIndex = run.spriteIndex;
        glyph.boxAscent = info.ascender * size;
        glyph.boxDescent = info.descender * size;
        glyph.xAdvance = glyph.boxAscent + glyph.boxDescent;
      } else if (IsBreakingSpace(context.codePoints[i]) ||
                 ForShaping(context.codePoints[i]) == 0x200B ||
                 StaysWithPrevious(context.codePoints[i])) {
        glyph.xAdvance = IsBreakingSpace(context.codePoints[i]) ? kSpaceAdvance * size : 0.0f;
      } else {
        glyph.missing = true;
        glyph.xAdvance = kBoxAdvance * size;
        glyph.boxAscent = kBoxAscent * size;
      }
      out.push_back(glyph);
    }
    if (rtl) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    return;
  }

  hb_buffer_clear_contents(buffer_);
  const std::size_t paragraphLength = run.paragraphEnd - run.paragraphBegin;
  hb_buffer_add_utf32(
      buffer_,
      reinterpret_cast<const std::uint32_t*>(context.codePoints.data() + run.paragraphBegin),
      static_cast<int>(paragraphLength), static_cast<unsigned>(begin - run.paragraphBegin),
      static_cast<int>(end - begin));
  hb_buffer_set_direction(buffer_, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, run.script);
  hb_buffer_set_language(buffer_, context.language);
  unsigned flags = HB_BUFFER_FLAG_DEFAULT;
  if (begin == run.paragraphBegin) flags |= HB_BUFFER_FLAG_BOT;
  if (end == run.paragraphEnd) flags |= HB_BUFFER_FLAG_EOT;
  hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(flags));
  hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
  hb_font_t* font = fonts_.HarfBuzzFont(run.face);
  hb_shape(font, buffer_, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
  const float scale = size / static_cast<float>(fonts_.Info(run.face).unitsPerEm);
  for (unsigned k = 0; k < count; ++k) {
    const std::size_t codePoint = run.paragraphBegin + infos[k].cluster;
    ShapedGlyph glyph = base(codePoint);
    glyph.faceId = run.face;
    glyph.glyphId = infos[k].codepoint;
    glyph.xAdvance = static_cast<float>(positions[k].x_advance) * scale;
    glyph.yAdvance = -static_cast<float>(positions[k].y_advance) * scale;
    glyph.xOffset = static_cast<float>(positions[k].x_offset) * scale;
    glyph.yOffset = -static_cast<float>(positions[k].y_offset) * scale;
    if (glyph.glyphId == 0) {
      glyph.missing = true;
      glyph.boxAscent = kBoxAscent * size;
    }
    if (hb_glyph_info_get_glyph_flags(&infos[k]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) {
      context.unsafeToBreak[codePoint] = true;
    }
    out.push_back(glyph);
  }
}

ShapedText TextShaper::Shape(const RichText& rich, const ShapeOptions& options) {
  Context context(rich, options);
  ShapedText result;
  const int basePixelSize = std::clamp(options.pixelSize, 1, kMaxPixelSize);

  DecodedText decoded = DecodeUtf8(rich.text);
  const std::size_t n = decoded.codePoints.size();
  context.codePoints.resize(n);
  for (std::size_t i = 0; i < n; ++i) context.codePoints[i] = ForShaping(decoded.codePoints[i]);
  context.byteOffsets = std::move(decoded.byteOffsets);
  context.language = hb_language_from_string(LanguageTag(options.language), -1);
  context.primaryFace = fonts_.PrimaryFace(options.language);

  context.spans.assign(n, nullptr);
  {
    std::size_t s = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t offset = context.byteOffsets[i];
      while (s < rich.spans.size() && rich.spans[s].end <= offset) ++s;
      if (s < rich.spans.size() && rich.spans[s].begin <= offset) context.spans[i] = &rich.spans[s];
    }
  }
  auto sizeOf = [&](std::size_t i) {
    return context.spans[i] != nullptr ? std::clamp(context.spans[i]->pixelSize, 1, kMaxPixelSize)
                                       : basePixelSize;
  };
  auto spriteOf = [&](std::size_t i) {
    return context.spans[i] != nullptr ? context.spans[i]->spriteIndex : -1;
  };

  const std::vector<LineBreak> breaks = FindLineBreaks(decoded.codePoints.data(), n);
  const std::vector<Paragraph> paragraphs = SplitParagraphs(decoded.codePoints);

  const std::vector<hb_script_t> scripts =
      ResolveScripts(context.codePoints.data(), n, options.language);
  context.levels.assign(n, 0);
  std::vector<int> faces(n, kNoFace);
  std::vector<Run> runs;
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  const bool preferRtl = options.rightToLeft || options.language == TextLanguage::Arabic;

  for (const Paragraph& paragraph : paragraphs) {
    const std::size_t length = paragraph.end - paragraph.begin;
    const BidiParagraph bidi =
        ResolveBidi(context.codePoints.data() + paragraph.begin, length, preferRtl);
    std::copy(bidi.levels.begin(), bidi.levels.end(),
              context.levels.begin() + static_cast<std::ptrdiff_t>(paragraph.begin));

    for (std::size_t i = paragraph.begin; i < paragraph.end; ++i) {
      const char32_t c = context.codePoints[i];
      if (spriteOf(i) >= 0) continue;
      const bool hasPrevious = i > paragraph.begin && faces[i - 1] != kNoFace;
      if (hasPrevious && StaysWithPrevious(c)) {
        faces[i] = faces[i - 1];
      } else if (hasPrevious && IsNeutralScript(hb_unicode_script(unicode, c)) &&
                 fonts_.HasGlyph(faces[i - 1], c)) {
        faces[i] = faces[i - 1];
      } else {
        faces[i] = fonts_.FaceForCodePoint(c, scripts[i], options.language);
      }
    }

    for (std::size_t i = paragraph.begin; i < paragraph.end;) {
      Run run;
      run.begin = i;
      run.paragraphBegin = paragraph.begin;
      run.paragraphEnd = paragraph.end;
      run.level = context.levels[i];
      run.script = scripts[i];
      run.face = faces[i];
      run.pixelSize = sizeOf(i);
      run.spriteIndex = spriteOf(i);
      std::size_t j = i + 1;
      if (run.spriteIndex < 0) {
        while (j < paragraph.end && spriteOf(j) < 0 && context.levels[j] == run.level &&
               scripts[j] == run.script && faces[j] == run.face && sizeOf(j) == run.pixelSize) {
          ++j;
        }
      }
      run.end = j;
      runs.push_back(std::move(run));
      i = j;
    }
  }

  // Shape every run whole, once, to measure its characters.
  context.advances.assign(n, 0.0f);
  context.clusterStarts.assign(n, false);
  context.unsafeToBreak.assign(n, false);
  for (Run& run : runs) {
    ShapeRun(context, run, run.begin, run.end, run.glyphs);
    // Each glyph's advance counts for the first character of its cluster; source
    // offsets grow with the code point index, so a binary search finds it.
    for (const ShapedGlyph& glyph : run.glyphs) {
      std::size_t lo = run.begin;
      std::size_t hi = run.end;
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (context.SourceOffset(mid) < glyph.cluster) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
      if (lo < run.end) {
        context.advances[lo] += glyph.xAdvance;
        context.clusterStarts[lo] = true;
      }
    }
    for (const ShapedGlyph& glyph : run.glyphs) {
      if (glyph.missing) ++context.missingCount;
    }
  }

  auto runsOverlapping = [&](std::size_t begin, std::size_t end) {
    std::vector<std::size_t> found;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (runs[r].end > begin && runs[r].begin < end) found.push_back(r);
    }
    return found;
  };

  const float maxWidth = options.maxWidth;
  float top = 0.0f;
  for (const Paragraph& paragraph : paragraphs) {
    const auto lineRanges = BreakParagraph(paragraph, context.codePoints, context.advances,
                                           context.clusterStarts, breaks, maxWidth);

    for (const auto& [begin, rangeEnd] : lineRanges) {
      std::size_t end = rangeEnd;
      while (end > begin && IsBreakingSpace(context.codePoints[end - 1])) --end;
      ShapedLine line;
      line.sourceBegin = context.SourceOffset(begin);
      line.sourceEnd = context.SourceOffset(rangeEnd);

      struct Piece {
        std::size_t run, begin, end;
      };
      std::vector<Piece> pieces;
      std::vector<std::uint8_t> levels;
      for (const std::size_t r : runsOverlapping(begin, end)) {
        pieces.push_back({r, std::max(runs[r].begin, begin), std::min(runs[r].end, end)});
        levels.push_back(runs[r].level);
      }
      float ascent = 0.0f;
      float descent = 0.0f;
      float gap = 0.0f;
      auto include = [&](int face, int pixelSize) {
        const FontFaceInfo& info = fonts_.Info(face);
        ascent = std::max(ascent, info.ascender * static_cast<float>(pixelSize));
        descent = std::max(descent, info.descender * static_cast<float>(pixelSize));
        gap = std::max(gap, info.lineGap * static_cast<float>(pixelSize));
      };
      if (pieces.empty()) include(context.primaryFace, basePixelSize);
      for (const std::size_t p : VisualOrder(levels)) {
        const Piece& piece = pieces[p];
        const Run& run = runs[piece.run];
        include(run.face != kNoFace && run.spriteIndex < 0 ? run.face : context.primaryFace,
                run.pixelSize);
        if (piece.begin == run.begin && piece.end == run.end) {
          line.glyphs.insert(line.glyphs.end(), run.glyphs.begin(), run.glyphs.end());
        } else if ((piece.begin == run.begin || !context.unsafeToBreak[piece.begin]) &&
                   (piece.end == run.end || !context.unsafeToBreak[piece.end])) {
          // The cut does not change any glyph: take the piece from the whole run.
          const std::uint32_t from = context.SourceOffset(piece.begin);
          const std::uint32_t to = context.SourceOffset(piece.end);
          for (const ShapedGlyph& glyph : run.glyphs) {
            if (glyph.cluster >= from && glyph.cluster < to) line.glyphs.push_back(glyph);
          }
        } else {
          ShapeRun(context, run, piece.begin, piece.end, line.glyphs);
        }
      }
      for (const ShapedGlyph& glyph : line.glyphs) line.width += glyph.xAdvance;
      const float natural = ascent + descent + gap;
      line.ascent = ascent;
      line.descent = descent;
      line.height = natural * std::max(0.0f, options.lineSpacing);
      line.top = top;
      line.baseline = top + ascent + gap * 0.5f + (line.height - natural) * 0.5f;
      top += line.height;
      result.lines.push_back(std::move(line));
    }
  }

  float widest = 0.0f;
  for (const ShapedLine& line : result.lines) widest = std::max(widest, line.width);
  result.width = maxWidth > 0.0f ? maxWidth : widest;
  result.height = top;
  for (ShapedLine& line : result.lines) {
    switch (options.alignment) {
      case TextAlignment::Left:
        line.x = 0.0f;
        break;
      case TextAlignment::Center:
        line.x = (result.width - line.width) * 0.5f;
        break;
      case TextAlignment::Right:
        line.x = result.width - line.width;
        break;
    }
  }
  result.missingCount = context.missingCount;
  return result;
}

}  // namespace tov
