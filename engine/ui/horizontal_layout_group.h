#pragma once
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/ui/text_anchor.h"

namespace tov {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectOffset&) const = default;
};

// Lines up the active children with a RectTransform from left to right
// inside the padded rectangle, spacing apart. Each child's width is its
// preferred width (Graphic::preferredSize of its graphic) when the group
// controls child widths, else its current width; with force-expand the
// spare width is shared equally (grown into when controlling, otherwise the
// child sits in its wider slot by childAlignment). Without force-expand the
// row as a whole is placed by childAlignment. Heights work the same way on
// the vertical axis, each child on its own (controlled + force-expand
// fills the padded height). Children get anchors (0, 1) — their pivots
// are kept. Runs in every canvas update while enabled.
class HorizontalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  // Lays the children out now (the canvas update calls it).
  void Apply();

  static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t);
};

// Scene data: [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}.
template <>
struct FieldCodec<RectOffset> {
  static std::string Read(RectOffset& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const RectOffset& v);
};

}  // namespace tov
