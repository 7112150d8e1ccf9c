#pragma once
#include <glm/glm.hpp>

#include "engine/core/field_codec.h"
#include "engine/ui/text_anchor.h"

namespace tov {

// Which way the UI of a world reads. Under RightToLeft every RectTransform
// is placed as the mirror image of how it is written (anchors, pivot and
// anchoredPosition reflected about the parent's vertical centre line), so
// layouts authored left to right turn round without a line of their own:
// rows of icon and text swap sides, left-anchored elements go right, layout
// groups fill from the right, texts aligned to the start align to the right,
// horizontal fills grow from the right. Subtrees that must keep their
// left-to-right look (the run view, clocks and numbers, media controls) set
// RectTransform::keepLeftToRight.
enum class LayoutDirection { LeftToRight, RightToLeft };

// The mirror image of a horizontal anchor fraction (0 left, 1 right).
inline float MirroredFraction(float f) {
  return 1.0f - f;
}
inline glm::vec2 MirroredX(glm::vec2 v) {
  return {-v.x, v.y};
}
// Left and right alignments swap; centred ones stay.
inline TextAnchor MirroredAnchor(TextAnchor a) {
  const int i = static_cast<int>(a);
  return static_cast<TextAnchor>(i / 3 * 3 + (2 - i % 3));
}

}  // namespace tov

TOV_ENUM_NAMES(tov::LayoutDirection, {tov::LayoutDirection::LeftToRight, "LeftToRight"},
               {tov::LayoutDirection::RightToLeft, "RightToLeft"})
