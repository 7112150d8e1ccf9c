/*
 * Flattens shaped text into plain lists of glyphs and clusters, keeping line order and the glyph
 * order within a line, so tests can compare visual order with byte offsets.
 */
#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/text/text_shaper.h"

namespace tov::testing {

inline std::vector<ShapedGlyph> AllGlyphs(const ShapedText& text) {
  std::vector<ShapedGlyph> out;
  for (const auto& line : text.lines) out.insert(out.end(), line.glyphs.begin(), line.glyphs.end());
  return out;
}

inline std::vector<std::uint32_t> Clusters(const std::vector<ShapedGlyph>& glyphs) {
  std::vector<std::uint32_t> out;
  for (const auto& g : glyphs) out.push_back(g.cluster);
  return out;
}

// Drops order and repeats, for checks on grouping alone.
inline std::set<std::uint32_t> DistinctClusters(const std::vector<ShapedGlyph>& glyphs) {
  std::set<std::uint32_t> out;
  for (const auto& g : glyphs) out.insert(g.cluster);
  return out;
}

}  // namespace tov::testing
