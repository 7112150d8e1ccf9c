#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// Where content sits inside a rectangle: texts in their box, children of a
// layout group in its padded area.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
  return static_cast<int>(a) % 3 * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom.
inline float VerticalFractionFromTop(TextAnchor a) {
  return static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace tov

TOV_ENUM_NAMES(
    tov::TextAnchor, {tov::TextAnchor::UpperLeft, "UpperLeft"},
    {tov::TextAnchor::UpperCenter, "UpperCenter"}, {tov::TextAnchor::UpperRight, "UpperRight"},
    {tov::TextAnchor::MiddleLeft, "MiddleLeft"}, {tov::TextAnchor::MiddleCenter, "MiddleCenter"},
    {tov::TextAnchor::MiddleRight, "MiddleRight"}, {tov::TextAnchor::LowerLeft, "LowerLeft"},
    {tov::TextAnchor::LowerCenter, "LowerCenter"}, {tov::TextAnchor::LowerRight, "LowerRight"})
