/*
 * Links a graphic to its rectangle, canvas and canvas groups, and computes its final colour.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace tov {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  if (const RectTransform* rt = rectTransform()) return rt->canvas();
  return nullptr;
}

Rect Graphic::screenRect() const {
  const RectTransform* rt = rectTransform();
  // Without a RectTransform the result is a default Rect.
  return rt ? rt->screenRect() : Rect{};
}

float Graphic::groupAlpha() const {
  return CanvasGroup::EffectiveAlpha(gameObject());
}

glm::vec4 Graphic::drawColour() const {
  // Alphas multiply three ways: color 0.8, tint 0.5 and group alpha 0.5 draw at 0.2.
  glm::vec4 c = color * tint_;
  c.a *= groupAlpha();
  return c;
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

TOV_REGISTER_COMPONENT(Graphic)

}  // namespace tov
