#pragma once
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/tween/colour_target.h"

namespace tov {

class GameObject;

// Fades and gates a whole UI subtree. Effects combine up the hierarchy
// across enabled groups: alpha multiplies; interactable and blocksRaycasts
// hold only when every group allows it. A group with ignoreParentGroups
// stops the walk at itself. Disabled groups do nothing.
class CanvasGroup : public Component, public IColourTarget {
 public:
  float alpha = 1.0f;  // clamped to [0, 1] when read
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void SetAlpha(float a);

  // Combined values for an object (from its own groups upward).
  static float EffectiveAlpha(const GameObject* go);
  static bool Interactable(const GameObject* go);
  static bool BlocksRaycasts(const GameObject* go);

  // Tweens see the group as white with its alpha.
  glm::vec4 TweenColour() const override { return {1.0f, 1.0f, 1.0f, alpha}; }
  void SetTweenColour(const glm::vec4& c) override { SetAlpha(c.a); }

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace tov
