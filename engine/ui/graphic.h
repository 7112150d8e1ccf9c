#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/input/rect.h"
#include "engine/tween/colour_target.h"

namespace tov {

class Canvas;
class RectTransform;

// Base of everything the UI draws (images, texts). Draw order is hierarchy
// order: a parent before its children, earlier siblings before later ones;
// later ones are on top and are hit first by ray casts.
//
// The colour a graphic is drawn with is color × tint (the tint belongs to a
// button's transition and never touches `color`), with its alpha multiplied
// by the canvas groups above. Tweens fade `color` through IColourTarget.
class Graphic : public Component, public IColourTarget {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // Counts for ray casts (and so for "pointer over UI" and button presses).
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  Rect screenRect() const;

  const glm::vec4& tint() const { return tint_; }
  void SetTint(const glm::vec4& t) { tint_ = t; }
  // color × tint, alpha × the canvas groups' alpha.
  glm::vec4 drawColour() const;
  // Product of the alphas of the enabled canvas groups above (1 without).
  float groupAlpha() const;

  // Size the element would like under a layout group that controls child
  // sizes; (0, 0) when it has no opinion.
  virtual glm::vec2 preferredSize() const { return {0.0f, 0.0f}; }

  glm::vec4 TweenColour() const override { return color; }
  void SetTweenColour(const glm::vec4& c) override { color = c; }

  static void Reflect(TypeBuilder<Graphic>& t);

 private:
  glm::vec4 tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace tov
