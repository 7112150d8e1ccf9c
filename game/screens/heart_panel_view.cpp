/*
 * Builds the object tree of the out-of-lives panel: a root with the panel component, a dim over
 * the screen and a frame that carries the rest. BuildHeartPanel adds one badge with the heart, the
 * count and the countdown, then three looks made by AddLook from a LookDesc, and hands those looks
 * to the panel's references so that it can switch between them. The badge and the close button
 * hang on the frame beside the looks, so they stay whichever look is active. The object names form
 * the paths in HeartPanelPaths, so the two have to change together.
 */
#include "game/screens/heart_panel_view.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui.h"
#include "game/economy/economy_ui_fit.h"
#include "game/economy/heart_icon.h"
#include "game/feedback/localized_label.h"
#include "game/screens/heart_panel_widgets.h"
#include "game/screens/panel_views.h"

namespace tov {
namespace {

using L = HeartPanelLayout;

constexpr float kTop = L::kFrameSize.y / 2;
constexpr float kHeartY = 260.0f;
constexpr float kCaptionY = 75.0f;         // "Next life in", the countdown below it
constexpr float kMessageY = -175.0f;       // under the countdown
// A message box is 130 high, so here it spans 5 down to -125 and covers the spot of the countdown
// (40 to -60). A look that shows the countdown has to use kMessageY instead.
constexpr float kLonelyMessageY = -60.0f;  // where no countdown shows
// -590 + 160 = -430, so a button 170 high ends 75 units above the frame's bottom edge.
constexpr float kButtonY = -L::kFrameSize.y / 2 + 160.0f;

// The heart with the count on it and, below the cap, the countdown to the
// next life: a lives badge that follows the lives manager by itself.
void AddBadge(Transform* frame, const HeartPanelArt& art) {
  RectTransform* root = MakeUiNode(frame, "Badge", L::kFrameSize);
  auto* icon = root->gameObject()->AddComponent<HeartIcon>();
  const glm::vec2 heartAt{0.0f, kHeartY};
  MakeUiImage(root->transform(), "Heart", art.heartSprite, glm::vec2(L::kHeartSize), heartAt);
  Text* amount = MakeUiText(root->transform(), "Amount", glm::vec2(L::kHeartSize),
                            heartAt + glm::vec2(0.0f, 12.0f), 130.0f);
  amount->color = art.labelColour;
  // Stands on the same spot as the amount, so just one of the two may be active at a time. The
  // amount is the one that starts visible.
  Text* unlimited = MakeUiText(root->transform(), "Unlimited", glm::vec2(L::kHeartSize),
                               heartAt + glm::vec2(0.0f, 12.0f), 150.0f);
  unlimited->color = art.labelColour;
  unlimited->SetText("\u221E");
  unlimited->gameObject()->SetActive(false);

  // Caption and time hang on one node, so switching it off hides both. The node's centre is 75 -
  // 45 = 30, which puts the caption back at 75 and the time at -10 in the frame's units.
  RectTransform* panel =
      MakeUiNode(root->transform(), "TimePanel", {600.0f, 170.0f}, {0.0f, kCaptionY - 45.0f});
  Text* caption = MakeUiText(panel->transform(), "Caption", {600.0f, 60.0f}, {0.0f, 45.0f}, 46.0f);
  caption->color = art.inkColour;
  LocalizedLabel::Bind(caption, "/Common/NextLifeIn", "Next life in");
  Text* time = MakeUiText(panel->transform(), "Time", {600.0f, 100.0f}, {0.0f, -40.0f}, 88.0f);
  time->color = art.countdownColour;
  time->SetText(HeartIcon::kLivesText);

  icon->amountText.Reset(amount);
  icon->timeText.Reset(time);
  icon->timePanel.Reset(panel->gameObject());
  icon->unlimitedIcon.Reset(unlimited->gameObject());
}

// One look of the panel: its title on a ribbon over the frame's top edge,
// its message and its one button.
struct LookDesc {
  const char* name;
  std::string ribbon;  // the ribbon's face
  const char* titleKey;
  const char* title;  // the fallbacks of the keys
  const char* messageKey;
  const char* message;
  float messageY;
  const char* buttonName;
  ArtButtonDesc button;
  // The click finds the method by this name, so the compiler does not notice when the method is
  // renamed in the panel.
  const char* method;
};

GameObject* AddLook(Transform* frame, const LookDesc& desc, HeartPanel* panel,
                    const HeartPanelArt& art) {
  RectTransform* look = MakeUiNode(frame, desc.name, L::kFrameSize);
  // Centred 10 units below the edge and 150 high, the ribbon reaches 65 units above the frame. The
  // frame's vertical fit margin of 90 has to stay larger than that.
  MakeUiSliced(look->transform(), "Ribbon", desc.ribbon, {600.0f, 150.0f}, {0.0f, kTop - 10.0f});
  Text* t = MakeUiText(look->transform(), "Title", {560.0f, 120.0f}, {0.0f, kTop - 4.0f}, 76.0f);
  t->color = art.labelColour;
  t->wrap = false;
  LocalizedLabel::Bind(t, desc.titleKey, desc.title);
  Text* m = MakeUiText(look->transform(), "Message", {L::kFrameSize.x - 140.0f, 130.0f},
                       {0.0f, desc.messageY}, 52.0f);
  m->color = art.inkColour;
  LocalizedLabel::Bind(m, desc.messageKey, desc.message);
  MakeArtButton(look->transform(), desc.buttonName, desc.button, panel, desc.method);
  // Each look starts hidden, because they lie on top of one another and the panel has yet to
  // choose one.
  look->gameObject()->SetActive(false);
  return look->gameObject();
}

}  // namespace

HeartPanel* BuildHeartPanel(World& world, Transform* parent, const HeartPanelArt& art) {
  GameObject* go = world.CreateForBuilding("HeartPanel", parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  // Switched off before the components go on, so the panel is not active while its tree is half
  // built and its references are empty.
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  auto* panel = go->AddComponent<HeartPanel>();

  // The dim takes every tap, so nothing under the panel can be pressed.
  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  Image* shade = dim->gameObject()->AddComponent<Image>();
  shade->color = art.dimColour;

  Image* frame = MakeUiSliced(go->transform(), "Frame", art.frameSprite, L::kFrameSize, {0, 0});
  // The ribbon stands over the frame's top edge: room for it when shrinking.
  frame->gameObject()->AddComponent<UiFitInside>()->margin = {30.0f, 90.0f};
  Transform* f = frame->transform();
  AddBadge(f, art);

  ArtButtonDesc offer{art.offerButtonSprite, L::kButtonSize, {0.0f, kButtonY}, "+1 life",
                      art.heartSprite, art.videoMark};
  offer.labelKey = "/Common/GetLifeText";
  // With neither icon nor mark, MakeArtButton leaves the label's box as it is. The full and the
  // unlimited look share this description, since both merely close the panel.
  ArtButtonDesc ok{art.okButtonSprite, L::kButtonSize, {0.0f, kButtonY}, "OK", "", ""};
  ok.labelKey = "/Common/OkText";
  GameObject* normal =
      AddLook(f,
              {"Normal", art.outRibbonSprite, "/Common/OutOfLivesText", "Out of lives",
               "/Common/LifeForAdText", "Watch a video for a free life!", kMessageY,
               "GetLifeButton", offer, "GetHeart"},
              panel, art);
  GameObject* full =
      AddLook(f,
              {"Full", art.fullRibbonSprite, "/Common/LivesFullText", "Lives full!",
               "/Common/LivesFullMessage", "You have every life. Have fun!", kLonelyMessageY,
               "OkButton", ok, "Close"},
              panel, art);
  GameObject* unlimited =
      AddLook(f,
              {"Unlimited", art.fullRibbonSprite, "/Common/Unlimited", "Unlimited",
               "/Common/UnlimitedLivesText", "Play as much as you like!", kLonelyMessageY,
               "OkButton", ok, "Close"},
              panel, art);
  panel->normalObj.Reset(normal);
  panel->fullObj.Reset(full);
  panel->unlimitedObj.Reset(unlimited);

  // The centre lies 40 units inside the corner and the picture is 140 wide, so it sticks out by 30
  // units, as much as the frame's horizontal fit margin.
  Image* close = MakeUiImage(f, "CloseButton", art.closeSprite, {140.0f, 140.0f},
                             {L::kFrameSize.x / 2 - 40.0f, L::kFrameSize.y / 2 - 40.0f});
  close->raycastTarget = true;
  Button* closeButton = close->gameObject()->AddComponent<Button>();
  closeButton->targetGraphic.Reset(close);
  closeButton->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(go), panel->TypeName(), "Close"});
  return panel;
}

}  // namespace tov
