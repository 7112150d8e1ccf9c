#include "game/screens/game_ui_view.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/localization.h"
#include "game/foundation/safe_area_handler.h"
#include "game/run/progress_component.h"
#include "game/screens/panel_views.h"

namespace tov {
namespace {

using L = GameUILayout;

// Anchors and pivot at `corner` of the parent (0 or 1 per axis, 0.5 for the
// middle), `offset` measured inwards from that corner.
RectTransform* Place(World& world, const char* name, Transform* parent, glm::vec2 corner,
                     glm::vec2 size, glm::vec2 offset) {
  GameObject* go = world.CreateForBuilding(name, parent);
  auto* rect = go->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = corner;
  rect->sizeDelta = size;
  const glm::vec2 inwards(corner.x > 0.5f ? -1.0f : 1.0f, corner.y > 0.5f ? -1.0f : 1.0f);
  rect->anchoredPosition = offset * inwards;
  return rect;
}

Image* AddImage(RectTransform* rect, const std::string& sprite, const glm::vec4& colour) {
  Image* image = rect->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->color = colour;
  return image;
}

Text* AddLabel(World& world, const char* name, Transform* parent, glm::vec2 size, float fontSize,
               const glm::vec4& colour, const std::string& text) {
  Text* label =
      Place(world, name, parent, {0.5f, 0.5f}, size, {0, 0})->gameObject()->AddComponent<Text>();
  label->fontSize = fontSize;
  label->color = colour;
  label->raycastTarget = false;
  label->SetText(text);
  return label;
}

// A tinted button whose click calls an operation of the HUD (none when
// `method` is null), labelled with the localized text of `key` (no label
// when the key is empty).
Button* AddHudButton(World& world, const char* name, Transform* parent, glm::vec2 corner,
                     glm::vec2 size, glm::vec2 offset, const glm::vec4& colour, GameUI* hud,
                     const char* method, const char* key, const char* defaultText,
                     const GameUILook& look) {
  RectTransform* rect = Place(world, name, parent, corner, size, offset);
  Image* image = AddImage(rect, look.buttonSprite, colour);
  Button* button = rect->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(image);
  if (method)
    button->onClick.persistentCalls.push_back(
        PersistentCall{Ref<GameObject>(hud->gameObject()), hud->TypeName(), method});
  if (key[0] != '\0')
    AddLabel(world, "Label", rect->transform(), size - glm::vec2(16.0f), L::kLabelSize,
             look.labelColour, Localization::Get(key, defaultText));
  return button;
}

// The pause sign: two upright bars.
void AddPauseSign(World& world, Transform* button, const GameUILook& look) {
  for (const float x : {-22.0f, 22.0f}) {
    RectTransform* bar = Place(world, "Bar", button, {0.5f, 0.5f}, {26.0f, 76.0f}, {0.0f, 0.0f});
    bar->anchoredPosition.x = x;
    AddImage(bar, look.barSprite, look.labelColour)->raycastTarget = false;
  }
}

ProgressComponent* AddProgressBar(World& world, Transform* frame, const GameUILook& look) {
  RectTransform* bar =
      Place(world, "ProgressBar", frame, {0.5f, 1.0f}, L::kBarSize, {0.0f, L::kBarY});
  AddImage(bar, look.barSprite, look.barBackColour)->raycastTarget = false;
  auto* progress = bar->gameObject()->AddComponent<ProgressComponent>();

  GameObject* fillObject = world.CreateForBuilding("Fill", bar->transform());
  auto* fillRect = fillObject->AddComponent<RectTransform>();
  fillRect->StretchToParent();
  fillRect->SetOffsetMin({6.0f, 6.0f});
  fillRect->SetOffsetMax({-6.0f, -6.0f});
  Image* fill = AddImage(fillRect, look.barSprite, look.barFillColour);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->SetFillAmount(0.0f);
  fill->raycastTarget = false;

  // The finish flag stands on the bar's right end.
  RectTransform* flagRect = Place(world, "FinishIcon", bar->transform(), {1.0f, 0.5f},
                                  glm::vec2(L::kFlagSize), {0.0f, 0.0f});
  Image* flag = AddImage(flagRect, look.unreachSprite, look.flagColour);
  flag->raycastTarget = false;

  progress->progressImg.Reset(fill);
  progress->finishImg.Reset(flag);
  progress->unreachImg = look.unreachSprite;
  progress->reachImg = look.reachSprite;
  return progress;
}

}  // namespace

AnimatorControllerPtr GameUIAttentionController() {
  static const AnimatorControllerPtr shared = [] {
    const nlohmann::json data = {
        {"defaultState", "Attention"},
        {"states", {{{"name", "Attention"}, {"length", 1.0}, {"loop", true}}}}};
    std::string error;
    std::optional<AnimatorController> controller = AnimatorController::FromJson(data, &error);
    AnimatorControllerPtr ptr =
        controller ? MakeAnimatorController(std::move(*controller), &error) : nullptr;
    if (!ptr) Log::Error("HUD animator: " + error);
    return ptr;
  }();
  return shared;
}

GameUI* BuildGameUI(World& world, Transform* parent, const GameUILook& look) {
  GameObject* root = world.CreateForBuilding("GameUI", parent);
  root->AddComponent<RectTransform>()->StretchToParent();
  root->SetActive(false);
  AddPanelAnimator(root);
  GameUI* hud = root->AddComponent<GameUI>();

  // Everything below stays clear of notches and rounded corners.
  GameObject* safe = world.CreateForBuilding("SafeArea", root->transform());
  safe->AddComponent<RectTransform>()->StretchToParent();
  safe->AddComponent<SafeAreaHandler>();
  Transform* frame = safe->transform();

  RectTransform* captionBack =
      Place(world, "CaptionBack", frame, {0.5f, 1.0f}, L::kCaptionSize, {0.0f, L::kTopRowY});
  AddImage(captionBack, look.barSprite, look.captionBackColour)->raycastTarget = false;
  hud->challengeLevelText.Reset(AddLabel(world, "Caption", captionBack->transform(),
                                         L::kCaptionSize, L::kCaptionFontSize, look.captionColour,
                                         GameUI::Caption(1)));
  hud->progressComponent.Reset(AddProgressBar(world, frame, look));

  // The buttons share one animator for their attention pulse.
  GameObject* buttons = world.CreateForBuilding("Buttons", frame);
  buttons->AddComponent<RectTransform>()->StretchToParent();
  auto* attention = buttons->AddComponent<Animator>();
  attention->SetController(GameUIAttentionController());
  hud->gameUIAnim.Reset(attention);
  Transform* b = buttons->transform();

  const glm::vec2 corner = L::kCornerButtonSize;
  const float cornerInset = L::kSideEdge + corner.x / 2.0f;
  Button* pause =
      AddHudButton(world, "PauseButton", b, {0.0f, 1.0f}, corner, {cornerInset, L::kTopRowY},
                   look.plainButtonColour, hud, "OpenPause", "", "", look);
  AddPauseSign(world, pause->transform(), look);
  AddHudButton(world, "RetryButton", b, {1.0f, 1.0f}, corner, {cornerInset, L::kTopRowY},
               look.plainButtonColour, hud, "Retry", "/Result/ReplayText", "Replay", look);

  const glm::vec2 side = L::kSideButtonSize;
  const float sideInset = L::kSideEdge + side.x / 2.0f;
  const float secondY = L::kSideFirstY + L::kSideSpacing;
  AddHudButton(world, "HomeButton", b, {0.0f, 1.0f}, side, {sideInset, L::kSideFirstY},
               look.plainButtonColour, hud, "ToHome", "/Pause/Home", "Home", look);
  // The purchase service binds its buy call to this button.
  hud->adsBtnObj.Reset(AddHudButton(world, "RemoveAdsButton", b, {0.0f, 1.0f}, side,
                                    {sideInset, secondY}, look.removeAdsColour, hud, nullptr,
                                    "/Common/RemoveAdText", "No Ads", look)
                           ->gameObject());
  AddHudButton(world, "SkipButton", b, {1.0f, 1.0f}, side, {sideInset, L::kSideFirstY},
               look.skipColour, hud, "Skip", "/Common/SkipLevelText", "Skip", look);
  hud->hintButton.Reset(AddHudButton(world, "HintButton", b, {1.0f, 1.0f}, side,
                                     {sideInset, secondY}, look.hintColour, hud, "Hint",
                                     "/Hint/ShowAHint", "Hint", look)
                            ->gameObject());
  return hud;
}

}  // namespace tov
