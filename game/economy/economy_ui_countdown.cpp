/*
 * Builds the countdown overlay and keeps its visible number equal to the hub's text. The hub
 * writes to an invisible text on the root, UiTextMirror copies it to the badge's text, and both
 * sit under one root so that switching the root shows or hides everything.
 */
#include "game/economy/economy_ui_countdown.h"

#include "engine/core/world.h"
#include "game/economy/economy_ui.h"
#include "game/feedback/localization.h"

namespace tov {

void UiTextMirror::Copy() {
  Text* own = GetComponent<Text>();
  Text* to = shown.get();
  // SetText runs only on a change, so an unchanged second costs no text update each frame.
  if (own && to && to->text != own->text) to->SetText(own->text);
}

Text* BuildRewardedCountdown(Transform* canvas) {
  RectTransform* root = MakeUiNode(canvas, "RewardedCountdown", {0, 0});
  root->StretchToParent();
  Text* hubText = root->gameObject()->AddComponent<Text>();
  hubText->color = glm::vec4(0.0f);  // drawn by the mirror below
  hubText->raycastTarget = false;

  Image* dim = MakeUiImage(root->transform(), "Dim", "", {0, 0});
  dim->GetComponent<RectTransform>()->StretchToParent();
  dim->color = {0.09f, 0.05f, 0.2f, 0.75f};
  // Turned back on because MakeUiImage switches it off; the dim has to catch taps meant for the
  // panels below.
  dim->raycastTarget = true;

  const glm::vec2 size{760.0f, 620.0f};
  Transform* box = MakeUiSliced(root->transform(), "Frame", "panel", size)->transform();
  Text* title = MakeUiText(box, "Title", {size.x - 80, 100}, {0, size.y / 2 - 110}, 64.0f);
  title->color = UiInk::kInk;
  title->SetText(Localization::Get("/Common/WatchAds", "Watch ads"));
  Transform* badge = MakeUiSliced(box, "Badge", "button_orange", {220, 220}, {0, 0})->transform();
  Text* number = MakeUiText(badge, "Seconds", {200, 160}, {0, 10}, 130.0f);
  number->color = UiInk::kWhite;
  number->wrap = false;
  Text* wait = MakeUiText(box, "Wait", {size.x - 80, 80}, {0, -size.y / 2 + 100}, 46.0f);
  wait->color = UiInk::kSoftInk;
  wait->SetText(Localization::Get("/Common/PleaseWait", "Please wait..."));

  root->gameObject()->AddComponent<UiTextMirror>()->shown.Reset(number);
  root->gameObject()->SetActive(false);
  return hubText;
}

TOV_REGISTER_COMPONENT(UiTextMirror)

}  // namespace tov
