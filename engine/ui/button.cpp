/*
 * Reduces a button's interactability and pressed flag to one of three states and tints its target
 * graphic to match. RefreshState picks the state and ApplyTint shows it, while enabling and
 * disabling add the button to and remove it from the world's EventSystem. The rest exposes the
 * fields by name and converts the colour block to and from JSON.
 */
#include "engine/ui/button.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace tov {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Interactable(gameObject());
}

bool Button::Click() {
  // Asked afresh, because state_ only reflects the last refresh and a canvas group may have
  // changed since.
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::SetPressedLook(bool pressedAndOver) {
  pressedLook_ = pressedAndOver;
  RefreshState();
}

void Button::RefreshState() {
  // Disabled wins over pressed, but pressedLook_ is kept.
  state_ = !IsInteractable() ? State::Disabled : pressedLook_ ? State::Pressed : State::Normal;
  ApplyTint();
}

void Button::ApplyTint() {
  // A graphic added after the button is still found.
  if (targetGraphic.IsUnset()) targetGraphic.Reset(GetComponent<Graphic>());
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // All ones clears a tint left from an earlier ColorTint setting.
    g->SetTint(glm::vec4(1.0f));
    return;
  }
  const glm::vec4& c = state_ == State::Disabled  ? colors.disabledColor
                       : state_ == State::Pressed ? colors.pressedColor
                                                  : colors.normalColor;
  // The multiplier scales alpha too: (1, 1, 1, 0.5) times 2 gives (2, 2, 2, 1).
  g->SetTint(c * colors.colorMultiplier);
}

void Button::Awake() {
  if (targetGraphic.IsUnset()) targetGraphic.Reset(GetComponent<Graphic>());
}

void Button::OnEnable() {
  if (auto* es = gameObject()->world().GetSystem<EventSystem>()) es->AddButton(this);
  pressedLook_ = false;
  RefreshState();
}

void Button::OnDisable() {
  if (auto* es = gameObject()->world().GetSystem<EventSystem>()) es->RemoveButton(this);
  pressedLook_ = false;
  // Set directly, since RefreshState could choose Disabled for a component that is no longer
  // enabled.
  state_ = State::Normal;
  ApplyTint();
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("transition", &Button::transition)
      .Field("colors", &Button::colors)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("onClick", &Button::onClick);
}

TOV_REGISTER_COMPONENT(Button)

std::string FieldCodec<ColorBlock>::Read(ColorBlock& v, const nlohmann::json& j,
                                         FieldReadContext& ctx) {
  if (!j.is_object()) return codec_detail::TypeError("a colour block object", j);
  // Entries absent from the JSON keep the value v already has.
  for (auto& [key, value] : j.items()) {
    std::string err;
    if (key == "normalColor")
      err = FieldCodec<glm::vec4>::Read(v.normalColor, value, ctx);
    else if (key == "pressedColor")
      err = FieldCodec<glm::vec4>::Read(v.pressedColor, value, ctx);
    else if (key == "disabledColor")
      err = FieldCodec<glm::vec4>::Read(v.disabledColor, value, ctx);
    else if (key == "colorMultiplier")
      err = FieldCodec<float>::Read(v.colorMultiplier, value, ctx);
    else
      err = "unknown colour block entry \"" + key + "\"";
    // Stops at the first error; entries read before it stay changed.
    if (!err.empty()) return key + ": " + err;
  }
  return {};
}

// The keys must match those Read accepts, which rejects unknown ones.
nlohmann::json FieldCodec<ColorBlock>::Write(const ColorBlock& v) {
  return {{"normalColor", FieldCodec<glm::vec4>::Write(v.normalColor)},
          {"pressedColor", FieldCodec<glm::vec4>::Write(v.pressedColor)},
          {"disabledColor", FieldCodec<glm::vec4>::Write(v.disabledColor)},
          {"colorMultiplier", v.colorMultiplier}};
}

}  // namespace tov
