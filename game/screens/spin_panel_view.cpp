#include "game/screens/spin_panel_view.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/coin_manager.h"
#include "game/economy/economy_ui.h"
#include "game/economy/economy_ui_fit.h"
#include "game/economy/reward_effect.h"
#include "game/economy/wheel_turn.h"
#include "game/feedback/localized_label.h"
#include "game/screens/heart_panel_widgets.h"
#include "game/screens/home.h"
#include "game/screens/label_fit.h"
#include "game/screens/panel_views.h"

namespace tov {
namespace {

using L = SpinPanelLayout;

constexpr glm::vec2 kScreen{1080.0f, 1920.0f};
constexpr float kTitleY = 790.0f;
constexpr float kCountersY = 625.0f;
constexpr float kCountdownY = -490.0f;
constexpr float kButtonY = -655.0f;
constexpr glm::vec4 kDim{0.09f, 0.05f, 0.2f, 0.78f};
constexpr glm::vec4 kLabelInk{0.176f, 0.106f, 0.306f, 1.0f};

// The wedge pictures round the wheel, repeated in this order, and the lit one.
const char* const kWedges[] = {"wheel_wedge_red", "wheel_wedge_yellow", "wheel_wedge_blue",
                               "wheel_wedge_green"};
constexpr const char* kLitWedge = "wheel_wedge_lit";

void Place(Transform* t, float degrees) {
  t->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

// The dim that takes every tap, the content root that shrinks to fit the
// screen, the title on its ribbon and the close button.
struct Shell {
  GameObject* root = nullptr;
  Transform* content = nullptr;
};

Shell BuildShell(World& world, Transform* parent, const char* name, const char* titleKey,
                 const char* title) {
  Shell s;
  s.root = world.CreateForBuilding(name, parent);
  s.root->AddComponent<RectTransform>()->StretchToParent();
  s.root->SetActive(false);
  s.root->AddComponent<CanvasGroup>();
  AddPanelAnimator(s.root);
  RectTransform* dim = MakeUiNode(s.root->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = kDim;
  RectTransform* content = MakeUiNode(s.root->transform(), "Content", kScreen);
  content->gameObject()->AddComponent<UiFitInside>();
  s.content = content->transform();
  MakeUiImage(s.content, "Glow", "wheel_glow", {1060.0f, 1060.0f}, {0.0f, L::kWheelY})
      ->raycastTarget = false;
  MakeUiSliced(s.content, "Ribbon", "button_orange", {700.0f, 170.0f}, {0.0f, kTitleY});
  Text* t = MakeUiText(s.content, "Title", {640.0f, 130.0f}, {0.0f, kTitleY + 8.0f}, 80.0f);
  t->color = UiInk::kWhite;
  t->wrap = false;
  LocalizedLabel::Bind(t, titleKey, title);
  FitLabel(t, 1, 40.0f);
  return s;
}

void AddCloseButton(Transform* content, Panel* panel) {
  Image* close = MakeUiImage(content, "CloseButton", "close", {140.0f, 140.0f}, {450.0f, kTitleY});
  close->raycastTarget = true;
  Button* button = close->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(close);
  BindClick(button, panel, "Close");
}

// The wheel's disc: `wheel` turns, the rim with its dark disc under the
// wedges, the hub over them. The pointer stands over the top, outside the wheel.
Transform* BuildDisc(Transform* content, Transform*& pointer) {
  RectTransform* wheel = MakeUiNode(content, "Wheel", glm::vec2(L::kWheelSize), {0.0f, L::kWheelY});
  MakeUiImage(wheel->transform(), "Rim", "wheel_rim", glm::vec2(L::kWheelSize))->raycastTarget =
      false;
  Image* p = MakeUiImage(content, "Pointer", "wheel_pointer", {150.0f, 190.0f},
                         {0.0f, L::kWheelY + L::kWheelSize / 2 - 20.0f});
  p->raycastTarget = false;
  pointer = p->transform();
  return wheel->transform();
}

void AddHub(Transform* wheel) {
  MakeUiImage(wheel, "Hub", "wheel_hub", {190.0f, 190.0f})->raycastTarget = false;
}

// One lane: a wedge from the centre out to the rim, its picture and its label
// read from the rim inwards, all turned to `degrees`.
struct LaneParts {
  Image* wedge = nullptr;
  Image* icon = nullptr;
  Text* label = nullptr;
};

LaneParts AddLane(Transform* wheel, int i, float degrees, float spanDegrees) {
  LaneParts parts;
  RectTransform* lane = MakeUiNode(wheel, "Lane" + std::to_string(i), {0.0f, 0.0f});
  Place(lane->transform(), degrees);
  Transform* t = lane->transform();
  // The wedge art is a sector of 45 degrees with its tip at the bottom
  // middle; wider lanes stretch it sideways.
  const float R = L::kWedgeRadius;
  const float width = 2.0f * R * std::sin(glm::radians(spanDegrees / 2.0f));
  parts.wedge = MakeUiImage(t, "Wedge", kWedges[i % 4], {width, R}, {0.0f, R / 2.0f});
  parts.wedge->raycastTarget = false;
  parts.icon = MakeUiIcon(t, "Icon", "coin", {112.0f, 112.0f}, {0.0f, L::kIconRadius});
  parts.icon->raycastTarget = false;
  // The lane shows its picture at its native size (128 units): a little smaller here.
  parts.icon->transform()->SetLocalScale(glm::vec3(0.88f));
  // Two short lines at most ("Free / hero"), inside the wedge's width there.
  parts.label = MakeUiText(t, "Label", {190.0f, 96.0f}, {0.0f, L::kLabelRadius}, 42.0f);
  parts.label->color = kLabelInk;
  parts.label->wrap = true;
  parts.label->raycastTarget = false;
  FitLabel(parts.label, 2);
  return parts;
}

GameObject* AddButton(Transform* content, const char* name, const ArtButtonDesc& desc, Panel* panel,
                      const char* method) {
  Button* button = MakeArtButton(content, name, desc, panel, method);
  FitButtonLabel(button->transform());
  return button->gameObject();
}

// Both wheels turn for free once a day and again for an advertisement, with
// the same two buttons in the same place.
ArtButtonDesc FreeSpinButton() {
  ArtButtonDesc d{"button_green", L::kButtonSize, {0.0f, kButtonY}, "Free spin", "wheel", ""};
  d.labelKey = "/Spin/FreeSpin";
  return d;
}
ArtButtonDesc AdSpinButton() {
  ArtButtonDesc d{"button_orange", L::kButtonSize, {0.0f, kButtonY}, "Spin now", "wheel", "play"};
  d.labelKey = "/Common/SpinNow";
  return d;
}

}  // namespace

SpinPanel* BuildSpinPanel(World& world, Transform* parent, const WheelCatalogue& catalogue) {
  Shell s = BuildShell(world, parent, "SpinPanel", "/Spin/FortuneWheel", "Fortune wheel");
  auto* panel = s.root->AddComponent<SpinPanel>();
  panel->rewardDatas = catalogue.segments;
  panel->ownedSkinCoins = catalogue.ownedSkinCoins;
  panel->coinSprite = catalogue.coinIcon;

  Transform* c = s.content;
  RectTransform* counters = MakeUiNode(c, "Counters", {1000.0f, 110.0f}, {0.0f, kCountersY});
  const Currency kinds[] = {Currency::Gold, Currency::Gem, Currency::Hint};
  for (int i = 0; i < 3; ++i) {
    CoinPanel* counter = CoinPanel::Build(counters->transform(), kinds[i]);
    counter->GetComponent<RectTransform>()->anchoredPosition = {(i - 1) * 330.0f + 20.0f, 0.0f};
  }

  Transform* pointer = nullptr;
  Transform* wheel = BuildDisc(c, pointer);
  const int count = WheelCatalogue::kSegments;
  for (int i = 0; i < count; ++i) {
    const LaneParts parts = AddLane(wheel, i, WheelTurn::LaneAngle(i, count), 45.0f);
    auto* lane = parts.wedge->transform()->parent()->gameObject()->AddComponent<SpinLane>();
    lane->panelImg.Reset(parts.wedge);
    lane->rewardIcon.Reset(parts.icon);
    lane->rewardText.Reset(parts.label);
    lane->panelSprite = kWedges[i % 4];
    lane->selectPanelSprite = kLitWedge;
    panel->lanes.emplace_back(lane);
  }
  AddHub(wheel);
  panel->wheelTransform = wheel;
  panel->arrow = pointer;

  Text* countdown = MakeUiText(c, "Countdown", {800.0f, 150.0f}, {0.0f, kCountdownY}, 50.0f);
  countdown->color = UiInk::kWhite;
  panel->timeText.Reset(countdown);

  const ArtButtonDesc free = FreeSpinButton();
  const ArtButtonDesc ad = AdSpinButton();
  // After a reward: the doubling offer and the way out side by side.
  const ArtButtonDesc twice{"button_orange",
                            {520.0f, 160.0f},
                            {-225.0f, kButtonY},
                            "Double reward",
                            "",
                            "play",
                            54.0f,
                            "/Common/DoubleReward"};
  const ArtButtonDesc no{"button_blue",
                         L::kSmallButtonSize,
                         {275.0f, kButtonY},
                         "No, thanks",
                         "",
                         "",
                         50.0f,
                         "/Common/NoThank"};
  panel->freeSpinBtn.Reset(AddButton(c, "FreeSpinButton", free, panel, "Spin"));
  panel->adSpinBtn.Reset(AddButton(c, "AdSpinButton", ad, panel, "AdSpin"));
  panel->x2RewardBtn.Reset(AddButton(c, "DoubleButton", twice, panel, "X2Reward"));
  panel->noThankBtn.Reset(AddButton(c, "NoThanksButton", no, panel, "ChooseNo"));
  for (const Ref<GameObject>* b :
       {&panel->freeSpinBtn, &panel->adSpinBtn, &panel->x2RewardBtn, &panel->noThankBtn})
    (*b)->SetActive(false);
  AddCloseButton(c, panel);
  return panel;
}

SpinPanelOld* BuildSpinPanelOld(World& world, Transform* parent,
                                const LegacyWheelCatalogue& catalogue) {
  Shell s = BuildShell(world, parent, "SpinPanelOld", "/Spin/FortuneWheel", "Fortune wheel");
  auto* panel = s.root->AddComponent<SpinPanelOld>();
  if (!catalogue.prices.empty()) {
    panel->PricesWithWeights = catalogue.prices;
    panel->rewardList = catalogue.rewardList;
  }
  panel->SpinDuration = catalogue.spinDuration;

  Transform* c = s.content;
  RectTransform* counters = MakeUiNode(c, "Counters", {1000.0f, 110.0f}, {0.0f, kCountersY});
  CoinPanel::Build(counters->transform(), Currency::Hint);

  Transform* pointer = nullptr;
  Transform* wheel = BuildDisc(c, pointer);
  const int count = static_cast<int>(panel->PricesWithWeights.size());
  const float span = count > 0 ? 360.0f / static_cast<float>(count) : 360.0f;
  for (int i = 0; i < count; ++i) {
    // Segment i is under the pointer at wheel angle -span * i.
    const LaneParts parts = AddLane(wheel, i, span * static_cast<float>(i), span);
    parts.icon->sprite = "hint";
    panel->coinTextList.emplace_back(parts.label);
  }
  AddHub(wheel);
  panel->spinObj = wheel;

  Text* countdown = MakeUiText(c, "Countdown", {800.0f, 100.0f}, {0.0f, kCountdownY}, 56.0f);
  countdown->color = UiInk::kWhite;
  countdown->gameObject()->SetActive(false);
  panel->onCountdownText.Reset(countdown);

  const ArtButtonDesc free = FreeSpinButton();
  const ArtButtonDesc ad = AdSpinButton();
  panel->freeSpin.Reset(
      AddButton(c, "FreeSpinButton", free, panel, "OnClickFreeSpin")->GetComponent<Button>());
  panel->adsSpin.Reset(
      AddButton(c, "AdSpinButton", ad, panel, "OnClickAdsSpin")->GetComponent<Button>());
  panel->adsSpin->gameObject()->SetActive(false);
  // The covers: over the free button once it is used, over every button
  // (and the close button) while the wheel turns.
  Image* cover1 = MakeUiImage(c, "FreeCover", "", L::kButtonSize, {0.0f, kButtonY});
  cover1->color = glm::vec4(0.0f);
  cover1->gameObject()->SetActive(false);
  panel->maskBtn1.Reset(cover1->gameObject());
  AddCloseButton(c, panel);
  Image* cover2 = MakeUiImage(c, "TurnCover", "", kScreen, {0.0f, 0.0f});
  cover2->color = glm::vec4(0.0f);
  cover2->gameObject()->SetActive(false);
  panel->maskBtn2.Reset(cover2->gameObject());
  return panel;
}

namespace {

// Adds the counters under `screen` to the wallet and returns the fly-in
// target of the counter of `currency` (its icon), or 0 when there is none.
int TargetOf(const EconomyObjects& economy, Transform* screen, Currency currency) {
  RewardEffect* flyIn = economy.flyIn;
  if (!flyIn) return 0;
  for (CoinPanel* counter : screen->gameObject()->GetComponentsInChildren<CoinPanel>(true))
    if (counter->currency == currency && counter->coinTransform) {
      flyIn->targets.emplace_back(counter->coinTransform.get());
      return static_cast<int>(flyIn->targets.size()) - 1;
    }
  return 0;
}

}  // namespace

void ConnectWheelCounters(const EconomyObjects& economy, SpinPanel* wheel) {
  if (!wheel) return;
  if (economy.wallet) economy.wallet->AddCounters(wheel->transform());
  wheel->coinTarget = TargetOf(economy, wheel->transform(), Currency::Gold);
  wheel->gemTarget = TargetOf(economy, wheel->transform(), Currency::Gem);
  wheel->hintTarget = TargetOf(economy, wheel->transform(), Currency::Hint);
}

void ConnectWheelCounters(const EconomyObjects& economy, SpinPanelOld* wheel) {
  if (!wheel) return;
  if (economy.wallet) economy.wallet->AddCounters(wheel->transform());
  wheel->hintTarget = TargetOf(economy, wheel->transform(), Currency::Hint);
}

void ConnectHomeWheel(Home* home, SpinPanel* wheel, SpinPanelOld* legacy,
                      const WheelSettings& settings) {
  if (!home) return;
  if (settings.homeOpensLegacy) {
    Ref<SpinPanelOld> panel(legacy);
    if (legacy)
      home->openSpin = [panel] {
        if (SpinPanelOld* p = panel.get()) p->SetUp();
      };
    return;
  }
  Ref<SpinPanel> panel(wheel);
  if (wheel)
    home->openSpin = [panel] {
      if (SpinPanel* p = panel.get()) p->SetUp();
    };
  GameObject* notice = home->notiSpin.get();
  Transform* button = notice ? notice->transform()->parent() : nullptr;
  if (!button) return;
  auto* check = button->gameObject()->AddComponent<SpinNoticeCheck>();
  check->noticeObj.Reset(notice);
  home->notiSpin.Reset();
  // Added to a button already on screen, it woke before it had its badge.
  if (button->gameObject()->activeInHierarchy()) check->OnEnable();
}

}  // namespace tov
