#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace tov {

// Tint colours of a button's states, multiplied into its target graphic.
struct ColorBlock {
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.0f;
};

// A clickable UI element. A touch that goes down on the button (the top
// ray-cast hit at the press belongs to it: the hit object or one of its
// ancestors carries this enabled button first) and comes up on it again
// clicks it: onClick runs once, at the release. Leaving the button while
// held drops the pressed look; coming back restores it. A cancelled touch
// never clicks. Nothing happens while the button is not interactable
// (its flag, or a canvas group above), including at the release.
class Button : public Component {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic tinted by the transition; the Graphic on the button's own
  // object when left unset.
  Ref<Graphic> targetGraphic;
  UiEvent onClick;

  // Its flag and every canvas group above allow it, and it is active and enabled.
  bool IsInteractable() const;
  State state() const { return state_; }
  bool isPressed() const { return state_ == State::Pressed; }
  // Runs onClick as a click would (when interactable); false otherwise.
  bool Click();

  // Pointer handling, called by the EventSystem.
  void SetPressedLook(bool pressedAndOver);
  void RefreshState();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Button>& t);

 private:
  void ApplyTint();
  State state_ = State::Normal;
  bool pressedLook_ = false;
};

template <>
struct FieldCodec<ColorBlock> {
  static std::string Read(ColorBlock& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const ColorBlock& v);
};

}  // namespace tov

TOV_ENUM_NAMES(tov::Button::Transition, {tov::Button::Transition::None, "None"},
               {tov::Button::Transition::ColorTint, "ColorTint"})
