/*
 * Works out an image's size, slice borders and mirrored drawing from its fields when asked, and
 * stores none of these results. Sprite sizes and borders are looked up by name in the shared
 * sprite table on each call, so an update there shows at the next one. Whether the layout is
 * mirrored is asked of the RectTransform, which syncs itself and its parents before it answers.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace tov {

void Image::SetFillAmount(float amount) {
  // A NaN fails both comparisons of the clamp and would pass through it.
  if (std::isnan(amount)) return;
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

glm::vec2 Image::spriteSize() const {
  const SpriteInfo* s = sprite.empty() ? nullptr : SpriteTable::Get().Find(sprite);
  return s ? s->size : glm::vec2(0.0f);
}

Image::SliceBorders Image::sliceBorders(glm::vec2 pixelsPerUnit) const {
  SliceBorders out;
  if (type != Type::Sliced || sprite.empty()) return out;
  const SpriteInfo* s = SpriteTable::Get().Find(sprite);
  if (s == nullptr || s->size.x <= 0.0f || s->size.y <= 0.0f || s->border == glm::vec4(0.0f))
    return out;
  // With a left border of 10 on a sprite 100 wide, drawn at 2 pixels per unit, screen.x is 20 and
  // uv.x is 0.1.
  out.screen =
      s->border * glm::vec4(pixelsPerUnit.x, pixelsPerUnit.y, pixelsPerUnit.x, pixelsPerUnit.y);
  out.uv = s->border / glm::vec4(s->size.x, s->size.y, s->size.x, s->size.y);
  return out;
}

bool Image::SetNativeSize() {
  const SpriteInfo* s = sprite.empty() ? nullptr : SpriteTable::Get().Find(sprite);
  if (!s) {
    Log::Warning(sprite.empty()
                     ? std::string("Image.SetNativeSize: the image has no sprite")
                     : "Image.SetNativeSize: sprite '" + sprite + "' is not in the sprite table",
                 name());
    return false;
  }
  RectTransform* rt = EnsureRectTransform(gameObject());
  // With equal anchors the parent's size drops out and sizeDelta alone is the size. This comes
  // first because SetSizeDelta syncs at once.
  rt->anchorMax = rt->anchorMin;
  rt->SetSizeDelta(s->size);
  return true;
}

int Image::placedFillOrigin() const {
  const RectTransform* rt = rectTransform();
  if (fillMethod != FillMethod::Horizontal || !rt || !rt->mirrored()) return fillOrigin;
  return fillOrigin == 0 ? 1 : 0;
}

bool Image::drawnFlipped() const {
  const RectTransform* rt = rectTransform();
  return flipWhenMirrored && rt && rt->mirrored();
}

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("flipWhenMirrored", &Image::flipWhenMirrored)
      .Field("fillAmount", &Image::fillAmount_)
      .Method("SetNativeSize", &Image::SetNativeSizeForData);
}

TOV_REGISTER_COMPONENT(Image)

}  // namespace tov
