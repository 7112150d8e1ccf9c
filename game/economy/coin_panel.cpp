/*
 * Draws one balance counter and pulses its icon. UpdateData writes the text, then CoinEffect
 * starts DoEffect, a coroutine that scales the icon over a few frames and ends at normal size.
 * Both Build overloads create the nodes in code and wire them into the same fields that Reflect
 * exposes.
 */
#include "game/economy/coin_panel.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/economy/economy_ui.h"

namespace tov {

void CoinPanel::UpdateData(const std::string& amount) {
  if (Text* t = dataText.get()) t->SetText(amount);
  CoinEffect();
}

void CoinPanel::CoinEffect() {
  if (!gameObject()->activeInHierarchy()) return;
  // A new pulse restarts the icon's pulse rather than fighting a running one.
  StopCoroutine("DoEffect");
  // Started under the name that StopCoroutine looks for; the two strings must match or pulses
  // would overlap.
  StartCoroutine(DoEffect(), "DoEffect");
}

Routine CoinPanel::DoEffect() {
  // Half a sine bump from pi/4 to 3pi/4 in steps of pi/10, one step a frame.
  float angle = 0.7853982f;
  while (angle < 2.3561945f) {
    // The angle advances before it is used, so the first frame shows sin(1.10) + 0.34, about 1.23,
    // and the peak is about 1.33. The scale is set outright, not multiplied, so a restarted pulse
    // does not build on a half-finished one.
    angle += 0.31415927f;
    if (Transform* icon = coinTransform.get())
      icon->SetLocalScale(glm::vec3(1.0f) * (std::sin(angle) + 0.34f));
    co_await NextFrame();
  }
  // The curve ends near 1.05, not 1, so the normal size has to be put back.
  if (Transform* icon = coinTransform.get()) icon->SetLocalScale(glm::vec3(1.0f));
}

CoinPanel* CoinPanel::Build(Transform* parent, const std::string& name,
                            const std::string& iconSprite) {
  const glm::vec2 size = kSize;
  RectTransform* root = MakeUiNode(parent, name, size);
  MakeUiSliced(root->transform(), "Back", "panel", size - glm::vec2(30.0f, 0.0f), {15.0f, 0.0f});
  // With kSize 300 by 104 the icon is 114.4 across and placed at x -98.8, which leaves the amount
  // a box 165.6 wide at x 63.2.
  const float iconSize = size.y * 1.1f;  // a little taller than the pill, as a badge
  Image* icon = MakeUiIcon(root->transform(), "Icon", iconSprite, glm::vec2(iconSize),
                           {-size.x / 2 + iconSize / 2 - 6.0f, 2.0f});
  Text* amount = MakeUiText(root->transform(), "Amount", {size.x - iconSize - 20.0f, size.y},
                            {iconSize / 2 + 6.0f, 2.0f}, size.y * 0.5f);
  amount->color = UiInk::kInk;
  amount->wrap = false;
  auto* panel = root->gameObject()->AddComponent<CoinPanel>();
  panel->dataText = amount;
  panel->coinTransform = icon->transform();
  // AddCounters sorts panels by this value, so a misspelt sprite name would put the counter among
  // the coin panels.
  panel->currency = iconSprite == "gem"    ? Currency::Gem
                    : iconSprite == "hint" ? Currency::Hint
                                           : Currency::Gold;
  return panel;
}

CoinPanel* CoinPanel::Build(Transform* parent, Currency currency) {
  switch (currency) {
    case Currency::Gem:
      return Build(parent, "GemPanel", "gem");
    case Currency::Hint:
      return Build(parent, "HintPanel", "hint");
    default:
      return Build(parent, "CoinPanel", "coin");
  }
}

void CoinPanel::Reflect(TypeBuilder<CoinPanel>& t) {
  t.Field("dataText", &CoinPanel::dataText)
      .Field("coinTransform", &CoinPanel::coinTransform)
      .Method("Show", &CoinPanel::Show)
      .Method("Hide", &CoinPanel::Hide)
      .Method("OpenShop", &CoinPanel::OpenShop);
}

TOV_REGISTER_COMPONENT(CoinPanel)

}  // namespace tov
