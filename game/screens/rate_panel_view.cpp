/*
 * Builds the rate prompt from code and wires it to its RatePanel. The root gets the panel
 * component first, because the star icons read their sprite from it and the buttons need it as
 * their click target. The parts RatePanel changes later (stars, submit button, its label, the hand
 * and its goal) are stored in the panel's refs as they are made. Texts are bound to localization
 * keys with an English fallback.
 */
#include "game/screens/rate_panel_view.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui.h"
#include "game/economy/economy_ui_fit.h"
#include "game/feedback/localized_label.h"
#include "game/screens/heart_panel_widgets.h"
#include "game/screens/label_fit.h"
#include "game/screens/panel_views.h"

namespace tov {
namespace {

constexpr glm::vec2 kFrame{920.0f, 1020.0f};
// Half the frame's height, 510: children are placed from the frame's centre, so this is its upper
// edge.
constexpr float kTop = kFrame.y / 2;
constexpr float kStarsY = 40.0f;
constexpr float kStarSize = 150.0f;
constexpr float kStarGap = 164.0f;
constexpr float kSubmitY = -230.0f;
constexpr float kLaterY = -395.0f;
constexpr glm::vec4 kDim{0.09f, 0.05f, 0.2f, 0.7f};

}  // namespace

RatePanel* BuildRatePanel(World& world, Transform* parent) {
  GameObject* go = world.CreateForBuilding("RatePanel", parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  // Switched off before the dim, the frame and the buttons are added, so the unfinished prompt is
  // not shown.
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  auto* panel = go->AddComponent<RatePanel>();
  panel->links = SettingLinks::Load();

  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = kDim;

  Image* frame = MakeUiSliced(go->transform(), "Frame", "panel", kFrame, {0, 0});
  frame->gameObject()->AddComponent<UiFitInside>()->margin = {30.0f, 90.0f};
  Transform* f = frame->transform();
  // Its centre is at y 500, just under the frame's edge at 510, so the 150 high ribbon sticks out
  // above the frame.
  MakeUiSliced(f, "Ribbon", "button_orange", {620.0f, 150.0f}, {0.0f, kTop - 10.0f});
  Text* title = MakeUiText(f, "Title", {580.0f, 120.0f}, {0.0f, kTop - 2.0f}, 76.0f);
  title->color = UiInk::kWhite;
  title->wrap = false;
  LocalizedLabel::Bind(title, "/Rate/RateUsText", "Rate us");
  FitLabel(title, 1, 40.0f);
  Text* question = MakeUiText(f, "Question", {800.0f, 90.0f}, {0.0f, 290.0f}, 60.0f);
  question->color = UiInk::kInk;
  LocalizedLabel::Bind(question, "/Rate/EnjoyGameText", "Enjoying the game?");
  FitLabel(question);
  Text* ask = MakeUiText(f, "Ask", {800.0f, 80.0f}, {0.0f, 205.0f}, 46.0f);
  ask->color = UiInk::kSoftInk;
  LocalizedLabel::Bind(ask, "/Rate/EnjoyText", "Tap a star to rate it!");
  FitLabel(ask);

  RectTransform* stars = MakeUiNode(f, "Stars", {kFrame.x, kStarSize}, {0.0f, kStarsY});
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Star" + std::to_string(i);
    // Centred on the middle star: x runs -328, -164, 0, 164, 328. Stars of 150 at steps of 164
    // leave gaps of 14, and the row of 806 fits the 920 wide frame.
    Image* star = MakeUiIcon(stars->transform(), name, panel->starDeactiveSprite,
                             glm::vec2(kStarSize), {(i - 2) * kStarGap, 0.0f});
    // The icon is its own button, so it has to receive taps itself.
    star->raycastTarget = true;
    Button* button = star->gameObject()->AddComponent<Button>();
    button->targetGraphic.Reset(star);
    const std::string method = "SetStar" + std::to_string(i);
    BindClick(button, panel, method.c_str());
    // The order matters: SetStar(i) treats position i in this list as star i, so the icons must be
    // added from left to right.
    panel->starImgs.emplace_back(star);
  }

  // Starts with the same grey face as notRateImg, the look SetUp() gives it before a star is
  // chosen.
  const ArtButtonDesc submit{"button_grey", {480.0f, 150.0f}, {0.0f, kSubmitY}, "Rate", "", "",
                             64.0f,         "/Rate/RateText"};
  Button* rate = MakeArtButton(f, "RateButton", submit, panel, "RateNow");
  FitButtonLabel(rate->transform());
  rate->colors.disabledColor = glm::vec4(1.0f);  // the grey face says it already
  panel->rateBtn.Reset(rate);
  panel->submitBtn.Reset(rate->gameObject()->GetComponent<Image>());
  // SubmitLook() recolours this label together with the button's face.
  if (Transform* label = rate->transform()->Find("Label"))
    panel->tmpRate.Reset(label->gameObject()->GetComponent<Text>());
  const ArtButtonDesc later{"button_blue", {360.0f, 116.0f}, {0.0f, kLaterY}, "Not now", "", "",
                            48.0f,         "/Common/NotNow"};
  FitButtonLabel(MakeArtButton(f, "LaterButton", later, panel, "Later")->transform());

  // The hand points at the last star until one is chosen, then at the submit button.
  RectTransform* end = MakeUiNode(f, "HandEnd", {10.0f, 10.0f}, {150.0f, kSubmitY - 70.0f});
  panel->endHand = end->transform();
  // Starts at x 368, y -55, a little right of and below the last star at 328, 40. SetStar() moves
  // it to HandEnd.
  Image* hand =
      MakeUiIcon(f, "Hand", "hand", {150.0f, 150.0f}, {2 * kStarGap + 40.0f, kStarsY - 95.0f});
  // The hand lies over the controls it points at, so it must not catch their taps.
  hand->raycastTarget = false;
  panel->hand.Reset(hand->gameObject());
  return panel;
}

}  // namespace tov
