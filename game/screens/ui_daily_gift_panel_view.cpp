/*
 * Builds the daily gift panel, its manager and the home screen's notice as object trees. The
 * manager is made first, because the cards go into its list and the two gift buttons are bound to
 * it. The panel's children follow, from the backdrop to the close button, and the references that
 * both components work through are filled along the way. Vertical positions are chained, each row
 * being placed from the one above. Labels are registered with AddLabel, and RefreshTexts runs once
 * after the last of them.
 */
#include "game/screens/ui_daily_gift_panel_view.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/coin_panel.h"
#include "game/economy/daily_gift_catalogue.h"
#include "game/economy/economy_ui.h"
#include "game/economy/economy_ui_fit.h"
#include "game/feedback/localization.h"
#include "game/screens/home.h"
#include "game/screens/panel_views.h"
#include "game/screens/ui_daily_btn_group.h"

namespace tov {
namespace {

using L = DailyGiftLayout;

// Children are placed from the frame's centre, so its top edge lies at y = 700.
constexpr float kTop = L::kFrameSize.y / 2;
constexpr glm::vec4 kDim{0.09f, 0.05f, 0.2f, 0.62f};
constexpr glm::vec4 kCountdownColour{0.86f, 0.2f, 0.32f, 1.0f};

std::string Key(const char* key, const char* fallback) {
  return Localization::Get(key, fallback);
}

// One day's card: the face (its look changes with the day's state), the glow
// behind today's, the caption on top, the gift's picture and amount, and the
// tick of a claimed day over its corner.
UIDailyBtnGroup* AddDayCard(Transform* parent, int day, glm::vec2 size, glm::vec2 pos, bool wide) {
  RectTransform* root = MakeUiNode(parent, "Day " + std::to_string(day + 1), size, pos);
  auto* view = root->gameObject()->AddComponent<UIDailyBtnGroup>();
  Transform* t = root->transform();
  // A square that reaches past the card so its rim shows: 280 * 1.35 = 378 on a normal card. On
  // the wide one it is 250 * 1.45 = 362.5, centred on the picture at x = -264 and not on the card.
  const float glowSize = wide ? size.y * 1.45f : size.x * 1.35f;
  Image* glow =
      MakeUiIcon(t, "Glow", "glow", glm::vec2(glowSize), {wide ? -size.x * 0.3f : 0.0f, 0});
  glow->gameObject()->SetActive(false);
  Image* face = MakeUiSliced(t, "Face", "panel", size, {0, 0});
  const float captionY = size.y / 2 - 42.0f;
  Text* caption =
      MakeUiText(t, "Caption", {size.x - 30.0f, 64.0f}, {0.0f, captionY}, wide ? 54.0f : 44.0f);
  caption->wrap = false;
  Image* picture = nullptr;
  Text* amount = nullptr;
  // The wide card moves the caption to x 140.8, y 50 and puts the amount at the same x, y -40, so
  // the two form a column to the right of the picture.
  if (wide) {
    // The seventh gift: a big picture on the left, a big amount beside it.
    caption->rectTransform()->anchoredPosition = {size.x * 0.16f, size.y * 0.2f};
    picture = MakeUiIcon(t, "Reward", "gift", glm::vec2(size.y * 0.95f), {-size.x * 0.3f, -4.0f});
    amount =
        MakeUiText(t, "Amount", {size.x * 0.5f, 100.0f}, {size.x * 0.16f, -size.y * 0.16f}, 84.0f);
  } else {
    picture = MakeUiIcon(t, "Reward", "coin", glm::vec2(size.x * 0.58f), {0.0f, 4.0f});
    amount = MakeUiText(t, "Amount", {size.x - 20.0f, 70.0f}, {0.0f, -size.y / 2 + 50.0f}, 54.0f);
  }
  amount->wrap = false;
  // The tick stands over the gift's picture, which a claimed day dims.
  Image* tick = MakeUiIcon(t, "Tick", "tick", glm::vec2(wide ? 150.0f : 130.0f),
                           {wide ? -size.x * 0.3f + 60.0f : 50.0f, wide ? -30.0f : -20.0f});
  tick->gameObject()->SetActive(false);
  // The card's Setup and state methods reach its parts through these references alone, and
  // silently skip a part that is unset.
  view->dayText.Reset(caption);
  view->rewardText.Reset(amount);
  view->dayImg.Reset(face);
  view->rewardImg.Reset(picture);
  view->tickComplete.Reset(tick->gameObject());
  view->anim.Reset(glow->gameObject());
  return view;
}

Button* AddButton(Transform* parent, const char* name, const std::string& face,
                  const std::string& label, const std::string& mark, Component* target,
                  const char* method) {
  // The position stays at zero because the row's layout group places the buttons.
  Button* button = MakeUiButton(parent, name, face, L::kButtonSize, {0, 0}, "", label, 58.0f);
  if (!mark.empty()) {
    // The video sign of an offer paid by an advertisement, on the right end.
    MakeUiIcon(button->transform(), "Mark", mark, {60.0f, 60.0f},
               {L::kButtonSize.x / 2 - 48.0f, L::kButtonSize.y * 0.05f});
    if (Transform* caption = button->transform()->Find("Label"))
      if (auto* rect = caption->gameObject()->GetComponent<RectTransform>()) {
        // Makes room for the mark. Losing 80 units of width and moving 36 to the left brings the
        // label's right edge in by 76 and its left edge by only 4. The mark's own left edge is at
        // 200 - 48 - 30 = 122.
        rect->sizeDelta.x -= 80.0f;
        rect->anchoredPosition.x -= 36.0f;
      }
  }
  // The handler is given by name, so renaming the method means changing the text passed here too.
  BindClick(button, target, method);
  return button;
}

}  // namespace

DailyGiftObjects BuildDailyGiftPanel(World& world, Transform* panels, Transform* managers) {
  return BuildDailyGiftPanel(world, panels, managers, DailyGiftCatalogue::Load().gifts);
}

DailyGiftObjects BuildDailyGiftPanel(World& world, Transform* panels, Transform* managers,
                                     std::vector<RewardData> gifts) {
  DailyGiftObjects out;
  GameObject* managerObject = world.CreateForBuilding("DailyRewardManager", managers);
  DailyRewardManager* manager = managerObject->AddComponent<DailyRewardManager>();
  manager->dailyGiftsList = std::move(gifts);
  out.manager = manager;

  GameObject* go = world.CreateForBuilding("UIDailyGiftPanel", panels);
  go->AddComponent<RectTransform>()->StretchToParent();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  auto* panel = go->AddComponent<UIDailyGiftPanel>();
  out.panel = panel;

  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = kDim;

  // The wallet along the top, where the gifts fly to.
  RectTransform* wallet = MakeUiNode(go->transform(), "Wallet", {1000.0f, 120.0f});
  // Anchored to the middle of the top edge, so the wallet stays 130 units below it whatever the
  // screen's height.
  wallet->anchorMin = wallet->anchorMax = {0.5f, 1.0f};
  wallet->anchoredPosition = {0.0f, -130.0f};
  // The order matters: the loop below picks the fly-to target by index, so gold must come first,
  // gems second and hints third.
  const Currency currencies[] = {Currency::Gold, Currency::Gem, Currency::Hint};
  for (int i = 0; i < 3; ++i) {
    CoinPanel* counter = CoinPanel::Build(wallet->transform(), currencies[i]);
    // Subtracting 1 centres the three counters, at x = -330, 0 and 330.
    if (auto* rect = counter->gameObject()->GetComponent<RectTransform>())
      rect->anchoredPosition = {(static_cast<float>(i) - 1.0f) * 330.0f, 0.0f};
    TransformRef icon(counter->coinTransform.get());
    (i == 0 ? panel->coinTarget : i == 1 ? panel->gemTarget : panel->hintTarget) = icon;
  }

  Image* frame = MakeUiSliced(go->transform(), "Frame", "panel", L::kFrameSize, {0.0f, -40.0f});
  frame->gameObject()->AddComponent<UiFitInside>()->margin = {30.0f, 300.0f};
  Transform* f = frame->transform();
  MakeUiSliced(f, "Ribbon", "button_orange", {640.0f, 150.0f}, {0.0f, kTop - 10.0f});
  Text* title = MakeUiText(f, "Title", {600.0f, 120.0f}, {0.0f, kTop - 4.0f}, 76.0f);
  title->color = UiInk::kWhite;
  title->wrap = false;
  panel->AddLabel(title, "/Daily/DailyReward", "Daily reward");

  // Under the ribbon: the come-back line while a gift waits, the countdown
  // once it is taken.
  const float lineY = kTop - 140.0f;
  Text* quote = MakeUiText(f, "Quote", {L::kFrameSize.x - 120.0f, 70.0f}, {0.0f, lineY}, 44.0f);
  quote->color = UiInk::kInk;
  panel->AddLabel(quote, "/Daily/Quote", "Come back every day for a bigger gift!");
  // This text spans x from -470 to 10 and the countdown from 20 to 320. Aligned right and left,
  // they meet in the middle and read as one line.
  Text* next =
      MakeUiText(f, "NextGift", {480.0f, 70.0f}, {-230.0f, lineY}, 44.0f, TextAnchor::MiddleRight);
  next->color = UiInk::kInk;
  next->wrap = false;
  panel->AddLabel(next, "/Daily/NextGift", "Next gift in");
  // Starts hidden along with the countdown, as the quote occupies the same line; UpdateTimer swaps
  // them.
  next->gameObject()->SetActive(false);
  Text* countdown =
      MakeUiText(f, "Countdown", {300.0f, 80.0f}, {170.0f, lineY}, 60.0f, TextAnchor::MiddleLeft);
  countdown->color = kCountdownColour;
  countdown->wrap = false;
  countdown->gameObject()->SetActive(false);
  panel->claimText.Reset(quote);
  panel->notiText.Reset(next->gameObject());
  panel->countdownText.Reset(countdown);

  // Six cards in two rows of three, the seventh across the full width below.
  RectTransform* days = MakeUiNode(f, "Days", L::kFrameSize);
  // Three cards and two gaps take 3 * 280 + 2 * 20 = 880 units, exactly the width of the seventh
  // card.
  const float step = L::kCardSize.x + L::kCardGap;
  // Rows are card centres, hence the half heights. From lineY = 560 they come to 335, -15 and
  // -325, so a change to a card's height or to the gap moves everything below it.
  const float row1 = lineY - 60.0f - L::kCardSize.y / 2;
  const float row2 = row1 - L::kCardSize.y - L::kCardGap;
  const float row3 = row2 - L::kCardSize.y / 2 - L::kCardGap - L::kWideCardSize.y / 2;
  for (int d = 0; d < 6; ++d) {
    // The remainder gives the column: d = 4 has remainder 1, so it sits at x = 0 in the second
    // row.
    const glm::vec2 at{(static_cast<float>(d % 3) - 1.0f) * step, d < 3 ? row1 : row2};
    manager->groupRewardList.emplace_back(
        AddDayCard(days->transform(), d, L::kCardSize, at, false));
  }
  // Appended last so that the list's order stays the order of the days.
  manager->groupRewardList.emplace_back(
      AddDayCard(days->transform(), 6, L::kWideCardSize, {0.0f, row3}, true));

  // The claim button, and beside it the doubled gift once the gift is taken.
  const float buttonsY = row3 - L::kWideCardSize.y / 2 - 35.0f - L::kButtonSize.y / 2;
  // buttonsY comes to -560, so buttons 150 high end at -635, inside the frame's bottom edge at
  // -700.
  RectTransform* row =
      MakeUiNode(f, "Buttons", {L::kFrameSize.x, L::kButtonSize.y}, {0.0f, buttonsY});
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->childAlignment = TextAnchor::MiddleCenter;
  layout->spacing = 40.0f;
  // Without forced expansion the buttons keep their size; both together take 400 + 40 + 400 = 840
  // of the row's 980 units.
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  Button* claim = AddButton(row->transform(), DailyGiftPaths::kClaimButton, "button_green",
                            Key("/Daily/GetReward", "Get reward"), "", manager, "OnClickClaimBtn");
  Button* x2 =
      AddButton(row->transform(), DailyGiftPaths::kDoubleButton, "button_orange",
                Key("/Daily/X2Reward", "x2 reward"), "play", manager, "OnClickX2RewardBtn");
  x2->gameObject()->SetActive(false);
  manager->clampBtn.Reset(claim);
  manager->x2RewardBtn.Reset(x2);
  // MakeUiButton returns just the button, so its text is found through the child named "Label".
  // The claim button's text also goes to the manager's claimText, which is not the panel's
  // claimText, the quote line.
  for (Button* b : {claim, x2})
    if (Transform* label = b->transform()->Find("Label")) {
      Text* text = label->gameObject()->GetComponent<Text>();
      text->wrap = false;
      if (b == claim) {
        manager->claimText.Reset(text);
        panel->AddLabel(text, "/Daily/GetReward", "Get reward");
      } else {
        panel->AddLabel(text, "/Daily/X2Reward", "x2 reward");
      }
    }
  // SetUp reads this button's interactable flag to decide whether the countdown runs.
  panel->claimBtn.Reset(claim);
  // Must come after the last AddLabel, as it only reaches labels already registered.
  panel->RefreshTexts();

  Image* close = MakeUiImage(f, DailyGiftPaths::kCloseButton, "close", {140.0f, 140.0f},
                             {L::kFrameSize.x / 2 - 40.0f, kTop - 40.0f});
  // Made from a plain image, so the pointer target and the button's graphic are set by hand.
  close->raycastTarget = true;
  Button* closeButton = close->gameObject()->AddComponent<Button>();
  closeButton->targetGraphic.Reset(close);
  BindClick(closeButton, panel, "ToHome");
  return out;
}

// Leaves the home unchanged if either pointer is null or no "DailyGiftButton" is found. Call it
// once: another call would add a second dot, and the manager would hold only the newer one.
void AttachDailyGiftNotice(Home* home, DailyRewardManager* manager) {
  if (!home || !manager) return;
  Transform* button = home->transform()->FindDeep("DailyGiftButton");
  if (!button) return;
  Image* dot = MakeUiSliced(button, "Notice", "button_red", {64.0f, 64.0f}, {0, 0});
  if (auto* rect = dot->gameObject()->GetComponent<RectTransform>()) {
    // The dot's centre sits 16 units in from the button's top right corner, so half of its 64
    // units reaches 16 past each edge.
    rect->anchorMin = rect->anchorMax = {1.0f, 1.0f};
    rect->anchoredPosition = {-16.0f, -16.0f};
  }
  Text* mark = MakeUiText(dot->transform(), "Mark", {64.0f, 64.0f}, {0.0f, 4.0f}, 44.0f);
  mark->color = UiInk::kWhite;
  mark->SetText("!");
  manager->notiClaimReward.Reset(dot->gameObject());
}

}  // namespace tov
