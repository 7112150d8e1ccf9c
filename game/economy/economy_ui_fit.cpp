/*
 * Shrinks a rectangle evenly until it fits its parent, recomputed every frame from both sizes.
 */
#include "game/economy/economy_ui_fit.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace tov {

float UiFitInside::ScaleFor(glm::vec2 content, glm::vec2 room, glm::vec2 margin) {
  const glm::vec2 free = room - margin * 2.0f;
  // An empty size keeps scale 1 and avoids a division by zero.
  if (content.x <= 0.0f || content.y <= 0.0f || free.x <= 0.0f || free.y <= 0.0f) return 1.0f;
  // A 1080 x 1920 layout in 1080 x 1440 without margin gives min(1, 1, 0.75) = 0.75.
  return std::min({1.0f, free.x / content.x, free.y / content.y});
}

void UiFitInside::Fit() {
  auto* own = GetComponent<RectTransform>();
  RectTransform* parent = own ? own->parentRect() : nullptr;
  if (!parent) return;
  const float s = ScaleFor(own->sizeDelta, parent->size(), margin);
  if (transform()->localScale().x != s) transform()->SetLocalScale(glm::vec3(s, s, 1.0f));
}

TOV_REGISTER_COMPONENT(UiFitInside)

}  // namespace tov
