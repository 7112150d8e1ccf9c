/*
 * Builds the HUD's objects in code and fills the references that GameUI and ProgressComponent work
 * with. BuildGameUI makes the inactive root first, then the safe-area frame, the caption and the
 * progress bar, and last the buttons under one shared animator. Plates and buttons are placed by
 * Anchor from a corner or edge of their parent, with offsets taken from GameUILayout. Clicks are
 * bound to the HUD by method name, so those names must be the ones GameUI::Reflect registers.
 */
#include "game/screens/game_ui_view.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/economy_ui.h"
#include "game/feedback/localized_label.h"
#include "game/foundation/safe_area_handler.h"
#include "game/run/progress_component.h"
#include "game/screens/panel_views.h"

namespace tov {
namespace {

using L = GameUILayout;

// Anchors and pivot at `corner` of the parent (0 or 1 per axis, 0.5 for the
// middle), `offset` measured inwards from that corner.
void Anchor(RectTransform* rect, glm::vec2 corner, glm::vec2 offset) {
  rect->anchorMin = rect->anchorMax = corner;
  // An axis at 1 flips the sign of the offset, while 0 and 0.5 keep it. For the corner {1, 1} an
  // offset of {99, 135} becomes the position {-99, -135}.
  const glm::vec2 inwards(corner.x > 0.5f ? -1.0f : 1.0f, corner.y > 0.5f ? -1.0f : 1.0f);
  rect->anchoredPosition = offset * inwards;
}

RectTransform* RectOf(Component* c) {
  return c->gameObject()->GetComponent<RectTransform>();
}

// A button on a sliced face whose click calls an operation of the HUD (none
// when `method` is null), with a white glyph and the localized text of `key`
// under it (no label when the key is empty).
Button* AddHudButton(Transform* parent, const char* name, glm::vec2 corner, glm::vec2 size,
                     glm::vec2 offset, const std::string& face, const char* glyph, GameUI* hud,
                     const char* method, const char* key, const char* defaultText) {
  // An empty key means no label. The first character is read directly, so the key must not be
  // null, unlike the method.
  const bool labelled = key[0] != '\0';
  Button* button = MakeUiButton(parent, name, face, size, {0, 0}, glyph,
                                labelled ? defaultText : "", L::kLabelSize);
  if (labelled) LocalizedLabel::BindLabelOf(button, key);
  // The button is made at position zero and only gets its real place here.
  Anchor(RectOf(button), corner, offset);
  if (method) BindClick(button, hud, method);
  return button;
}

ProgressComponent* AddProgressBar(Transform* frame, const GameUILook& look) {
  Image* back = MakeUiSliced(frame, "ProgressBar", look.plateSprite, L::kBarSize);
  Anchor(RectOf(back), {0.5f, 1.0f}, {0.0f, L::kBarY});
  auto* progress = back->gameObject()->AddComponent<ProgressComponent>();

  // A track inside the cream frame, filled from its left end; the finish
  // medal stands on the right end, over the frame.
  RectTransform* track = MakeUiNode(back->transform(), "Track", {0, 0});
  // The insets are 16 on the left, top and bottom, and 104 / 2 + 8 = 60 on the right to make room
  // for the medal. In a bar of 640 by 64 the track is thus 564 wide and 32 high.
  track->StretchToParent();
  track->SetOffsetMin({16.0f, 16.0f});
  track->SetOffsetMax({-L::kFlagSize / 2 - 8.0f, -16.0f});
  track->gameObject()->AddComponent<Image>()->color = look.barBackColour;
  track->gameObject()->GetComponent<Image>()->raycastTarget = false;

  Image* fill = MakeUiImage(back->transform(), "Fill", "", {0, 0});
  RectTransform* fillRect = RectOf(fill);
  fillRect->StretchToParent();
  // These are the same insets as the track's, so a full bar covers it exactly; change both
  // together.
  fillRect->SetOffsetMin({16.0f, 16.0f});
  fillRect->SetOffsetMax({-L::kFlagSize / 2 - 8.0f, -16.0f});
  fill->color = look.barFillColour;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->SetFillAmount(0.0f);

  Image* flag = MakeUiIcon(back->transform(), "FinishIcon", look.unreachSprite,
                           glm::vec2(L::kFlagSize), {0.0f, 4.0f});
  // The x offset is 104 / 2 - 20 = 32, turned to -32 at the right edge. The medal's centre stands
  // 32 units inside the bar, and its right side reaches 20 units beyond it.
  Anchor(RectOf(flag), {1.0f, 0.5f}, {L::kFlagSize / 2 - 20.0f, 4.0f});
  RectOf(flag)->anchoredPosition.y = 4.0f;

  progress->progressImg.Reset(fill);
  progress->finishImg.Reset(flag);
  // The medal was created with this same sprite, so the bar starts out in its unreached look.
  progress->unreachImg = look.unreachSprite;
  progress->reachImg = look.reachSprite;
  return progress;
}

}  // namespace

AnimatorControllerPtr GameUIAttentionController() {
  // The controller is built on the first call and shared by later ones. If building fails, the
  // error is logged once and the null result is kept, so callers may get null and no second try is
  // made.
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
  // The root goes inactive before its components and children are made, so nothing below it is
  // active in the hierarchy while references are still being filled in.
  root->SetActive(false);
  AddPanelAnimator(root);
  GameUI* hud = root->AddComponent<GameUI>();

  // Everything below stays clear of notches and rounded corners.
  GameObject* safe = world.CreateForBuilding("SafeArea", root->transform());
  safe->AddComponent<RectTransform>()->StretchToParent();
  safe->AddComponent<SafeAreaHandler>();
  Transform* frame = safe->transform();

  Image* plate = MakeUiSliced(frame, "CaptionBack", look.plateSprite, L::kCaptionSize);
  Anchor(RectOf(plate), {0.5f, 1.0f}, {0.0f, L::kTopRowY});
  // The text box is 40 units narrower and 20 lower than its plate: 400 by 100 on a plate of 440 by
  // 120.
  Text* caption = MakeUiText(plate->transform(), "Caption", L::kCaptionSize - glm::vec2(40, 20),
                             {0.0f, 2.0f}, L::kCaptionFontSize);
  caption->color = look.captionColour;
  caption->wrap = false;
  // Stands in until GameUI::SetUp writes the level the player has unlocked.
  caption->SetText(GameUI::Caption(1));
  hud->challengeLevelText.Reset(caption);
  hud->progressComponent.Reset(AddProgressBar(frame, look));

  // The buttons share one animator for their attention pulse.
  GameObject* buttons = world.CreateForBuilding("Buttons", frame);
  buttons->AddComponent<RectTransform>()->StretchToParent();
  auto* attention = buttons->AddComponent<Animator>();
  attention->SetController(GameUIAttentionController());
  // GameUI holds this animator to stop the pulse: Update disables it, while Hint and Deactive
  // enable it again.
  hud->gameUIAnim.Reset(attention);
  Transform* b = buttons->transform();

  const glm::vec2 corner = L::kCornerButtonSize;
  // Offsets run to a button's centre, so half its width is added to the edge gap: 24 + 150 / 2 =
  // 99 here, and 24 + 204 / 2 = 126 for the side columns.
  const float cornerInset = L::kSideEdge + corner.x / 2.0f;
  AddHudButton(b, "PauseButton", {0.0f, 1.0f}, corner, {cornerInset, L::kTopRowY}, look.plainButton,
               "pause", hud, "OpenPause", "", "");
  AddHudButton(b, "RetryButton", {1.0f, 1.0f}, corner, {cornerInset, L::kTopRowY}, look.plainButton,
               "retry", hud, "Retry", "", "");

  const glm::vec2 side = L::kSideButtonSize;
  const float sideInset = L::kSideEdge + side.x / 2.0f;
  // The second button's centre lies at 430 + 188 = 618. With buttons 168 high, 20 units stay free
  // between the two.
  const float secondY = L::kSideFirstY + L::kSideSpacing;
  AddHudButton(b, "HomeButton", {0.0f, 1.0f}, side, {sideInset, L::kSideFirstY}, look.plainButton,
               "home", hud, "ToHome", "/Pause/Home", "Home");
  // The purchase service rebinds this button to its buy call.
  hud->adsBtnObj.Reset(AddHudButton(b, "RemoveAdsButton", {0.0f, 1.0f}, side, {sideInset, secondY},
                                    look.removeAdsButton, "no_ads", hud, "RemoveAds",
                                    "/Common/RemoveAdText", "Remove ads")
                           ->gameObject());
  AddHudButton(b, "SkipButton", {1.0f, 1.0f}, side, {sideInset, L::kSideFirstY}, look.skipButton,
               "skip", hud, "Skip", "/Common/SkipLevelText", "Skip level");
  // The HUD keeps this object so that SetUp can hide it on maps without hints and Update can tell
  // whether it is on screen.
  hud->hintButton.Reset(AddHudButton(b, "HintButton", {1.0f, 1.0f}, side, {sideInset, secondY},
                                     look.hintButton, "hint", hud, "Hint", "/Hint/ShowAHint",
                                     "Show a hint")
                            ->gameObject());
  return hud;
}

}  // namespace tov
