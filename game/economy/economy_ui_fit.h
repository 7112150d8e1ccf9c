#pragma once
#include <glm/glm.hpp>

#include "engine/core/field_codec.h"

namespace tov {

// Scales its rectangle down, never up, so that a layout made for the
// 1080 × 1920 reference fits a shorter or narrower parent (a 3:4 tablet
// gives 1080 × 1440 canvas units): the whole screen shrinks evenly instead of
// running off its edges.
class UiFitInside : public Component {
 public:
  glm::vec2 margin{0.0f, 0.0f};  // canvas units kept free around it

  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();
  // The scale at which `content` fits `room` less `margin` (at most 1).
  static float ScaleFor(glm::vec2 content, glm::vec2 room, glm::vec2 margin);

  static void Reflect(TypeBuilder<UiFitInside>& t) { t.Field("margin", &UiFitInside::margin); }
};

}  // namespace tov
