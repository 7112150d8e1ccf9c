#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace tov {

// A text label in the scene at its object (gate numbers, floating labels).
// Not billboarded, it faces the object's -z, readable from a camera behind
// it looking along +z; the object's scale enlarges it.
class TextMesh : public Component {
 public:
  std::string text;     // UTF-8
  float height = 1.0f;  // letter size (the font's em) in scene units
  glm::vec4 color{1.0f};
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no outline
  float outlineWidth = 0.0f;                       // share of the letter size, 0..0.2
  bool billboard = false;                          // always face the camera
  glm::vec3 offset{0.0f};                          // from the object, in its local frame

  void SetText(std::string t) { text = std::move(t); }

  static void Reflect(TypeBuilder<TextMesh>& t);
};

// A soft round shadow on the ground under the object, for objects whose
// look has no MeshRenderer with castShadow (or that want a different size).
class BlobShadowCaster : public Component {
 public:
  float radius = 0.4f;  // scene units, times the object's largest horizontal scale
  float opacity = 0.35f;
  glm::vec3 offset{0.0f};  // from the object's origin (its feet), world axes

  static void Reflect(TypeBuilder<BlobShadowCaster>& t);
};

}  // namespace tov
