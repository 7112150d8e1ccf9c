/*
 * Builds the win screen's object tree and the styling its buttons share, plus the rank board both
 * result screens use. BuildResultPanel first calls MakeResultRoot, which returns the panel and
 * passes out the frame, then fills the frame from the top edge down with the small Add helpers.
 * The helpers return what they made so that the builder can store it in the panel's references. A
 * tap goes back to the panel by method name, and fixed labels are tied to a language key.
 */
#include "game/screens/result_panel_views.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/coin_panel.h"
#include "game/economy/economy_ui.h"
#include "game/economy/economy_ui_fit.h"
#include "game/feedback/localized_label.h"

namespace tov {

// These fields belong to PanelLook, so they are assigned in the body; a constructor's initialiser
// list can't name a base's members.
ResultLook::ResultLook() {
  frameSprite = "panel";
  buttonSprite = "button_blue";
  dimColour = {0.09f, 0.05f, 0.2f, 0.6f};
  frameColour = {1.0f, 1.0f, 1.0f, 1.0f};
  titleColour = UiInk::kWhite;
  textColour = UiInk::kInk;
  labelColour = UiInk::kWhite;
}

// Colours are compared exactly, so pass a field of the same look: a shade off by the least amount
// falls through to grey. If two fields hold the same colour, the earlier test wins.
std::string ResultLook::FaceFor(const glm::vec4& colour) const {
  if (colour == adOfferColour) return "button_orange";
  if (colour == plainColour) return "button_blue";
  if (colour == confirmColour) return "button_green";
  if (colour == dangerColour) return "button_red";
  return "button_grey";
}

LeaderBoard* BuildRankBoard(Transform* parent, glm::vec2 pos) {
  RectTransform* slot = MakeUiNode(parent, "Board", LeaderBoard::kSize, pos);
  return LeaderBoard::Build(slot->transform());
}

namespace {

// Full screen, inactive, with its animator and the dim that takes every tap;
// returns the frame where the contents go.
template <class P>
P* MakeResultRoot(World& world, const char* name, Transform* parent, const ResultLook& look,
                  Transform*& frame) {
  GameObject* go = world.CreateForBuilding(name, parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  Animator* animator = AddPanelAnimator(go);
  P* panel = go->AddComponent<P>();
  // Only panel types that have an anim member get the animator stored; for others the line
  // compiles to nothing.
  if constexpr (requires { panel->anim; }) panel->anim.Reset(animator);

  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  Image* shade = dim->gameObject()->AddComponent<Image>();
  shade->color = look.dimColour;
  Image* box = MakeUiSliced(go->transform(), "Frame", look.frameSprite, ResultLayout::kFrameSize);
  box->color = look.frameColour;
  box->gameObject()->AddComponent<UiFitInside>()->margin = ResultLayout::kFitMargin;
  // The frame goes out through the reference parameter because the return value is the panel.
  frame = box->transform();
  return panel;
}

// The title on a green ribbon across the panel's top edge.
Text* AddTitle(Transform* frame, const std::string& text, const ResultLook& look) {
  const float top = ResultLayout::kFrameSize.y / 2;
  MakeUiSliced(frame, "Ribbon", look.ribbonSprite, {660.0f, 150.0f}, {0.0f, top - 10.0f});
  Text* title = MakeUiText(frame, "Title", {600.0f, 120.0f}, {0.0f, top - 4.0f}, 76.0f);
  title->color = look.titleColour;
  title->wrap = false;
  title->SetText(text);
  return title;
}

// A button on the art's face for `colour` whose click calls the panel's
// registered operation; the label is its child "Label".
Button* AddButton(Transform* parent, const char* name, glm::vec2 size, glm::vec2 pos,
                  const glm::vec4& colour, const std::string& label, Panel* panel,
                  const char* method, const ResultLook& look, const std::string& glyph = "") {
  // The font follows the button's height up to kLabelSize: 128 high gives at most 38.4.
  const float fontSize = std::min(PanelLayout::kLabelSize, size.y * 0.3f);
  // An empty label is sent on as one space; NormalModeButton is made that way, and its Label child
  // is looked up afterwards.
  Button* button = MakeUiButton(parent, name, look.FaceFor(colour), size, pos, glyph,
                                label.empty() ? " " : label, fontSize);
  BindClick(button, panel, method);
  return button;
}

// A coin icon with an amount beside it, centred as a pair at `pos`.
Text* AddCoinAmount(Transform* parent, const char* name, glm::vec2 pos, float size,
                    const glm::vec4& colour, const ResultLook& look) {
  // For a size of 120 the row is 480 wide, the icon spans -192 to -72 and the amount starts at
  // -36. Left alignment keeps a short number next to the coin.
  RectTransform* row = MakeUiNode(parent, name, {size * 4.0f, size}, pos);
  MakeUiIcon(row->transform(), "CoinIcon", look.coinSprite, {size, size}, {-size * 1.1f, 0.0f});
  Text* amount = MakeUiText(row->transform(), "Amount", {size * 2.6f, size}, {size * 1.0f, 0.0f},
                            size * 0.8f, TextAnchor::MiddleLeft);
  amount->color = colour;
  amount->wrap = false;
  return amount;
}

LeaderBoard* AddBoard(Transform* frame, float y, const ResultLook& look) {
  (void)look;
  return BuildRankBoard(frame, {0.0f, y});
}

// A fixed text of the screen: its key and the English text.
struct Keyed {
  const char* key;
  const char* fallback;
};
// Wrapping a label in Key picks the AddButton overload that ties it to a language key; a bare
// string picks the one that leaves the text as given.
Keyed Key(const char* key, const char* fallback) { return {key, fallback}; }

// A button whose label is a fixed text, kept in the current language.
Button* AddButton(Transform* parent, const char* name, glm::vec2 size, glm::vec2 pos,
                  const glm::vec4& colour, const Keyed& label, Panel* panel, const char* method,
                  const ResultLook& look, const std::string& glyph = "") {
  Button* button =
      AddButton(parent, name, size, pos, colour, label.fallback, panel, method, look, glyph);
  LocalizedLabel::BindLabelOf(button, label.key);
  return button;
}

}  // namespace

ResultPanel* BuildResultPanel(World& world, Transform* parent, const ResultLook& look) {
  Transform* frame = nullptr;
  auto* panel = MakeResultRoot<ResultPanel>(world, "ResultPanel", parent, look, frame);
  // Places count from the frame's centre: 700 is its top edge, -700 its bottom.
  const float top = ResultLayout::kFrameSize.y / 2, bottom = -top;
  LocalizedLabel::Bind(AddTitle(frame, "You win!", look), "/Result/YouWinText");
  for (const float x : {-400.0f, 400.0f})
    MakeUiIcon(frame, "Star", "star", {110.0f, 110.0f}, {x, top - 6.0f});

  // The wallet's coins and hints, where the doubled coins fly to.
  for (const auto& [currency, x] : {std::pair{Currency::Gold, -170.0f}, {Currency::Hint, 170.0f}})
    CoinPanel::Build(frame, currency)
        ->gameObject()
        ->GetComponent<RectTransform>()
        ->anchoredPosition = {x, top - 160.0f};

  panel->coinText.Reset(AddCoinAmount(frame, "Coins", {0.0f, top - 305.0f}, ResultLayout::kCoinSize,
                                      look.coinTextColour, look));
  panel->leaderBoard.Reset(AddBoard(frame, top - 600.0f, look));

  const glm::vec2 wide = ResultLayout::kWideButton;
  Button* twice =
      AddButton(frame, "DoubleButton", wide, {0.0f, bottom + 480.0f}, look.adOfferColour,
                Key("/Result/X2CoinText", "x2 coins"), panel, "MultiplyCoin", look, "play");
  // The label keeps the left half; the doubled amount with its coin the right.
  RectTransform* label =
      twice->transform()->Find("Label")->gameObject()->GetComponent<RectTransform>();
  // The left edge stays and the right edge moves to -10. A label centred at 60 and 500 wide starts
  // at -190, so it becomes 180 wide, centred at -100. Width and centre must change together, or
  // the left edge would move.
  const float labelFrom = label->anchoredPosition.x - label->sizeDelta.x / 2, labelTo = -10.0f;
  label->sizeDelta.x = labelTo - labelFrom;
  label->anchoredPosition.x = (labelFrom + labelTo) / 2;
  panel->multiCoinText.Reset(AddCoinAmount(
      twice->transform(), "Doubled", {wide.x / 4 + 20.0f, 8.0f}, 84.0f, look.labelColour, look));
  // The button kept here is the coin doubling, not the hint offer below.
  panel->getMoreHintBtn.Reset(twice);

  AddButton(frame, "HintButton", {wide.x, 128.0f}, {0.0f, bottom + 310.0f}, look.plainColour,
            Key("/Result/HintPlus", "+1 hint"), panel, "WatchAds", look, "hint");

  const float row = bottom + 130.0f;
  // Three buttons 280 wide at -300, 0 and 300 leave 20 between them and reach 440 to each side,
  // inside the frame's 460.
  const glm::vec2 small = ResultLayout::kSmallButton;
  AddButton(frame, "HomeButton", small, {-300.0f, row}, look.plainColour,
            Key("/Pause/Home", "Home"), panel, "ToHome", look, "home");
  panel->replayBtn.Reset(AddButton(frame, "ReplayButton", small, {0.0f, row}, look.plainColour,
                                   Key("/Result/ReplayText", "Replay"), panel, "Retry", look,
                                   "retry")
                             ->gameObject());
  Button* next = AddButton(frame, "NextButton", small, {300.0f, row}, look.confirmColour,
                           Key("/Common/NextText", "Next"), panel, "Next", look, "play");
  // Onwards points the way the page reads.
  if (Transform* icon = next->transform()->Find("Icon"))
    icon->gameObject()->GetComponent<Image>()->flipWhenMirrored = true;
  panel->nextSmallBtn.Reset(next->gameObject());
  // Stands in the same place as ReplayButton, so showing one means hiding the other. It starts
  // switched off and without a caption; the panel gets its text and its object for later use.
  Button* family = AddButton(frame, "NormalModeButton", small, {0.0f, row}, look.plainColour, "",
                             panel, "PlayNormalMode", look);
  panel->normalModeText.Reset(
      family->transform()->Find("Label")->gameObject()->GetComponent<Text>());
  panel->normalModeBtn.Reset(family->gameObject());
  family->gameObject()->SetActive(false);
  return panel;
}

}  // namespace tov
