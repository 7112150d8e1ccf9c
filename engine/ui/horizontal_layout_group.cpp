/*
 * Places the active children of an object in a row by writing their anchors, sizes and positions.
 * Apply first measures the children, then shares out the width left over, then walks the row with
 * a running x. It reads the object's own size, so that rectangle must be synced before the call,
 * and the children need syncing afterwards, as EventSystem::LayoutTree does. The rest of the code
 * reads and writes the settings, including the padding.
 */
#include "engine/ui/horizontal_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace tov {

void HorizontalLayoutGroup::Apply() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  const glm::vec2 area = self->size();

  struct Item {
    RectTransform* rt;
    glm::vec2 preferred;
  };
  std::vector<Item> items;
  for (Transform* c : transform()->children()) {
    GameObject* go = c->gameObject();
    // Skipped children take neither a slot nor spacing.
    if (!go->activeInHierarchy()) continue;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) continue;
    const glm::vec2 current = rt->size();
    glm::vec2 preferred = current;
    // A controlled axis takes the graphic's preferred size, which is 0 when the child has no
    // Graphic; an uncontrolled axis keeps the current size.
    if (childControlWidth || childControlHeight) {
      const Graphic* g = go->GetComponent<Graphic>();
      const glm::vec2 wanted = g ? g->preferredSize() : glm::vec2(0.0f);
      if (childControlWidth) preferred.x = wanted.x;
      if (childControlHeight) preferred.y = wanted.y;
    }
    items.push_back({rt, preferred});
  }
  if (items.empty()) return;

  const float innerW = area.x - static_cast<float>(padding.left + padding.right);
  const float innerH = area.y - static_cast<float>(padding.top + padding.bottom);
  const float alignX = HorizontalFraction(childAlignment);
  const float alignY = VerticalFractionFromTop(childAlignment);
  const float n = static_cast<float>(items.size());

  float total = spacing * (n - 1.0f);
  for (const Item& it : items) total += it.preferred.x;
  // With innerW 280, spacing 10 and children of 100 and 50, total is 160 and spare 120, so each
  // slot grows by 60 to 160 and 110. A row that is too wide has no spare and is not shrunk.
  // Without expansion, innerW - total then turns negative and alignX 0.5 makes it stick out
  // equally on both sides.
  const float spare = std::max(0.0f, innerW - total);
  const float extraEach = childForceExpandWidth ? spare / n : 0.0f;
  // The row as a whole is aligned only when nothing grows into the spare width.
  float x =
      static_cast<float>(padding.left) + (childForceExpandWidth ? 0.0f : (innerW - total) * alignX);

  for (const Item& it : items) {
    RectTransform* rt = it.rt;
    const float slot = it.preferred.x + extraEach;
    const float w = childControlWidth ? slot : it.preferred.x;
    // A child whose width is not controlled keeps it and is aligned inside its slot: 60 extra at
    // alignX 0.5 shifts it by 30.
    const float offsetInSlot = childControlWidth ? 0.0f : (slot - w) * alignX;

    float h = it.preferred.y;
    // Expansion alone does not stretch the height; the group must control it too.
    if (childControlHeight && childForceExpandHeight) h = innerH;
    const float y = static_cast<float>(padding.top) + (innerH - h) * alignY;

    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f, 1.0f);
    rt->sizeDelta = glm::vec2(w, h);
    // x and y run right and down from the top left corner, where the anchors sit, while
    // anchoredPosition points up, hence the minus. It locates the pivot: a 100 x 40 child with
    // pivot 0.5 lands at x + 50, -(y + 20).
    rt->anchoredPosition =
        glm::vec2(x + offsetInSlot + rt->pivot.x * w, -(y + (1.0f - rt->pivot.y) * h));
    x += slot + spacing;
  }
}

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& t) {
  t.Field("padding", &HorizontalLayoutGroup::padding)
      .Field("spacing", &HorizontalLayoutGroup::spacing)
      .Field("childAlignment", &HorizontalLayoutGroup::childAlignment)
      .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
}

TOV_REGISTER_COMPONENT(HorizontalLayoutGroup)

std::string FieldCodec<RectOffset>::Read(RectOffset& v, const nlohmann::json& j,
                                         FieldReadContext&) {
  // Slots and keys share one order, which Write also uses for its array.
  int* slots[4] = {&v.left, &v.right, &v.top, &v.bottom};
  static const char* const keys[4] = {"left", "right", "top", "bottom"};
  if (j.is_array()) {
    if (j.size() != 4) return "expected [left, right, top, bottom], got " + j.dump();
    for (int i = 0; i < 4; ++i) {
      if (!j[static_cast<size_t>(i)].is_number_integer())
        return "expected whole numbers, got " + j.dump();
      if (std::string err = codec_detail::ReadNumber(*slots[i], j[static_cast<size_t>(i)]);
          !err.empty())
        return err;
    }
    return {};
  }
  if (j.is_object()) {
    // Sides that are not named keep the value they had.
    for (auto& [key, value] : j.items()) {
      int i = 0;
      while (i < 4 && key != keys[i]) ++i;
      if (i == 4) return "unknown padding side \"" + key + "\"";
      if (!value.is_number_integer()) return key + ": expected a whole number, got " + value.dump();
      if (std::string err = codec_detail::ReadNumber(*slots[i], value); !err.empty())
        return key + ": " + err;
    }
    return {};
  }
  return codec_detail::TypeError("padding [left, right, top, bottom]", j);
}

nlohmann::json FieldCodec<RectOffset>::Write(const RectOffset& v) {
  return nlohmann::json::array({v.left, v.right, v.top, v.bottom});
}

}  // namespace tov
