/*
 * Puts the fail screen together in code and hands back its panel component. BuildResultPanelFail
 * makes an inactive root, adds the panel, then hangs a full-screen dim and a frame under it;
 * title, lives badge, rank board and buttons are children of that frame. The parts the panel must
 * reach later are stored in its references, while taps travel the other way, through method names
 * bound to the buttons. Places are worked out from the frame's size.
 */
#include "game/screens/result_panel_fail_view.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui.h"
#include "game/economy/economy_ui_fit.h"
#include "game/economy/heart_icon.h"
#include "game/feedback/localized_label.h"
#include "game/screens/heart_panel_widgets.h"
#include "game/screens/panel_views.h"
#include "game/screens/result_panel_views.h"

namespace tov {
namespace {

using L = FailScreenLayout;

// Places count from the frame's centre with y upwards: a frame 1580 high has its edges at 790 and
// -790.
constexpr float kTop = L::kFrameSize.y / 2;
constexpr float kBottom = -kTop;

// The lives the player has, with the countdown to the next one: retry
// needs a life, so the screen shows what is left.
void AddLivesBadge(Transform* frame, float y, const FailScreenArt& art) {
  Image* pill = MakeUiSliced(frame, "Lives", art.badgeSprite, {400.0f, 130.0f}, {0.0f, y});
  auto* icon = pill->gameObject()->AddComponent<HeartIcon>();
  MakeUiImage(pill->transform(), "Heart", art.heartSprite, {108.0f, 108.0f}, {-124.0f, 2.0f});
  // Same size and x as the heart, so the number stands on it.
  Text* amount = MakeUiText(pill->transform(), "Amount", {108.0f, 108.0f}, {-124.0f, 8.0f}, 52.0f);
  amount->color = art.labelColour;
  Text* time = MakeUiText(pill->transform(), "Time", {220.0f, 110.0f}, {60.0f, 0.0f}, 56.0f);
  time->color = art.inkColour;
  time->SetText(HeartIcon::kLivesText);
  icon->amountText.Reset(amount);
  icon->timeText.Reset(time);
}

}  // namespace

ResultPanelFail* BuildResultPanelFail(World& world, Transform* parent, const FailScreenArt& art) {
  GameObject* go = world.CreateForBuilding("ResultPanelFail", parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  auto* panel = go->AddComponent<ResultPanelFail>();

  // The dim takes every tap, so nothing under the screen can be pressed.
  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = art.dimColour;

  Image* frameImage =
      MakeUiSliced(go->transform(), "Frame", art.frameSprite, L::kFrameSize, {0, 0});
  // The ribbon stands over the frame's top edge: room for it when shrinking.
  frameImage->gameObject()->AddComponent<UiFitInside>()->margin = {30.0f, 90.0f};
  Transform* frame = frameImage->transform();

  // The lost level's caption on a red ribbon across the top, as the win
  // screen's on its green one.
  MakeUiSliced(frame, "Ribbon", art.ribbonSprite, {660.0f, 150.0f}, {0.0f, kTop - 10.0f});
  Text* title = MakeUiText(frame, "Title", {600.0f, 120.0f}, {0.0f, kTop - 4.0f}, 76.0f);
  title->color = art.labelColour;
  title->wrap = false;
  // No text is set here: the panel holds this reference for the lost level's caption.
  panel->levelText.Reset(title);
  Text* failed =
      MakeUiText(frame, "Failed", {L::kFrameSize.x - 120.0f, 90.0f}, {0.0f, kTop - 160.0f}, 64.0f);
  failed->color = art.failColour;
  LocalizedLabel::Bind(failed, "/Result/LevelFailedText", "Level failed");

  AddLivesBadge(frame, kTop - 300.0f, art);
  panel->leaderBoard.Reset(BuildRankBoard(frame, {0.0f, kTop - 640.0f}));

  // With the bottom at -790 the offers sit at -250 and -450, each 170 high, so 30 units stay free
  // between them and 20 above the button row at -640.
  const float offersY = kBottom + 540.0f;
  ArtButtonDesc life{art.lifeButtonSprite, L::kOfferButton, {0.0f, offersY},
                     "+1 life",           art.heartSprite,  art.videoMark};
  life.labelKey = "/Common/GetLifeText";
  // The click is bound by name, so renaming a panel method means changing its string here too; the
  // compiler can't catch a mismatch.
  MakeArtButton(frame, "ExtraLifeButton", life, panel, "WatchAd");
  ArtButtonDesc skip{art.skipButtonSprite, L::kOfferButton, {0.0f, offersY - 200.0f},
                     "Skip level",         art.skipGlyph,   art.videoMark};
  skip.labelKey = "/Common/SkipLevelText";
  MakeArtButton(frame, "SkipButton", skip, panel, "FreeGift");

  const float rowY = kBottom + 150.0f;
  const float left = -L::kFrameSize.x / 2 + 70.0f;
  MakeArtButton(frame, "HomeButton",
                {art.homeButtonSprite,
                 L::kHomeButton,
                 {left + L::kHomeButton.x / 2, rowY},
                 "",
                 art.homeGlyph,
                 ""},
                panel, "Home");
  // Left edge -410, home 180 wide, a gap of 40 and half of 560 put retry's centre at 90.
  const float retryX = left + L::kHomeButton.x + 40.0f + L::kRetryButton.x / 2;
  ArtButtonDesc retry{art.retryButtonSprite, L::kRetryButton, {retryX, rowY}, "Retry",
                      art.retryGlyph, ""};
  retry.labelKey = "/Result/RetryText";
  // The only button the panel keeps, since it is shown later than the rest.
  panel->retryBtnObj.Reset(MakeArtButton(frame, "RetryButton", retry, panel, "Retry")->gameObject());
  return panel;
}

}  // namespace tov
