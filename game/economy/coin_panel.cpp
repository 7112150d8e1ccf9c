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
  StartCoroutine(DoEffect(), "DoEffect");
}

Routine CoinPanel::DoEffect() {
  // Half a sine bump from pi/4 to 3pi/4 in steps of pi/10, one step a frame.
  float angle = 0.7853982f;
  while (angle < 2.3561945f) {
    angle += 0.31415927f;
    if (Transform* icon = coinTransform.get())
      icon->SetLocalScale(glm::vec3(1.0f) * (std::sin(angle) + 0.34f));
    co_await NextFrame();
  }
  if (Transform* icon = coinTransform.get()) icon->SetLocalScale(glm::vec3(1.0f));
}

CoinPanel* CoinPanel::Build(Transform* parent, const std::string& name,
                            const std::string& iconSprite) {
  RectTransform* root = MakeUiNode(parent, name, {260, 80});
  MakeUiImage(root->transform(), "Back", "", {260, 80})->color = {0, 0, 0, 0.35f};
  Image* icon = MakeUiImage(root->transform(), "Icon", iconSprite, {72, 72}, {-94, 0});
  Text* amount =
      MakeUiText(root->transform(), "Amount", {170, 70}, {35, 0}, 44.0f, TextAnchor::MiddleLeft);
  auto* panel = root->gameObject()->AddComponent<CoinPanel>();
  panel->dataText = amount;
  panel->coinTransform = icon->transform();
  return panel;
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
