/*
 * Builds the skin shop and the coin shop as node trees in code and hands each panel component
 * references to the texts, images and buttons it needs. Clicks are bound by method name, so the
 * strings given to BindClick must match methods the target exposes. In the skin shop the backdrop
 * is not one image but a set of rectangles around rectangular holes. Each grid slot adds its hole
 * to a shared list while it is built, and the backdrop is cut from that list afterwards. Nodes
 * made earlier lie beneath later ones, so the order of the calls is also the drawing order.
 */
#include "game/screens/shop_view.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui.h"
#include "game/economy/economy_ui_fit.h"
#include "game/feedback/localized_label.h"
#include "game/screens/panel_views.h"

namespace tov {
namespace {

using L = ShopLayout;

// An axis-aligned rectangle given by its two corners. AddBackdrop compares these directly with its
// band edges, so min must not exceed max on either axis.
struct Box {
  glm::vec2 min, max;
};

// The inset comes off all four sides, so each dimension shrinks by twice its value: a 310 × 300
// slot with inset 12 gives a 286 × 276 hole.
Box Around(glm::vec2 centre, glm::vec2 size, float inset = 0.0f) {
  const glm::vec2 half = size * 0.5f - glm::vec2(inset);
  return {centre - half, centre + half};
}

// Fills everything except the windows with the backdrop colour, as
// horizontal bands cut where a window starts or ends. The outer edge lies
// far beyond any screen shape, so the backdrop always reaches the edges.
void AddBackdrop(Transform* parent, const std::vector<Box>& windows, glm::vec4 colour) {
  constexpr float kFar = 5000.0f;
  // The set sorts the cuts and drops equal ones. The three windows of a grid row have the same top
  // and bottom, so they add two cuts between them, and no band has zero height.
  std::set<float> edges{-kFar, kFar};
  for (const Box& w : windows) edges.insert({w.min.y, w.max.y});
  const std::vector<float> ys(edges.begin(), edges.end());
  int piece = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const float y0 = ys[k], y1 = ys[k + 1];
    std::vector<std::pair<float, float>> open;
    // Every window edge is also a cut, so a window either spans a band completely or stays out of
    // it; a partial overlap cannot occur here.
    for (const Box& w : windows)
      if (w.min.y <= y0 && w.max.y >= y1) open.emplace_back(w.min.x, w.max.x);
    std::sort(open.begin(), open.end());
    // Sweeps from left to right: x is where the uncovered part begins, and each window closes the
    // gap before it. For the top row of slots the holes are -483 to -197, -143 to 143 and 197 to
    // 483, which leaves four pieces. A band without windows becomes one piece across the full
    // width.
    float x = -kFar;
    // An empty window at the far right closes the last gap, so the loop needs no extra step after
    // it. It is added after the sort because it already belongs at the end.
    open.emplace_back(kFar, kFar);
    for (const auto& [from, to] : open) {
      if (from > x) {
        const glm::vec2 size{from - x, y1 - y0};
        RectTransform* r = MakeUiNode(parent, "Backdrop" + std::to_string(piece++), size,
                                      {x + size.x / 2, y0 + size.y / 2});
        Image* image = r->gameObject()->AddComponent<Image>();
        image->color = colour;
        image->raycastTarget = true;  // nothing under the shop takes a tap
      }
      // Taking the larger value keeps x from moving back when one window ends inside another,
      // which would paint over an open part.
      x = std::max(x, to);
    }
  }
}

// One line of text that takes no taps itself, so a label lying on a button does not get in the way
// of it.
Text* Label(Transform* parent, const char* name, glm::vec2 size, glm::vec2 at, float font,
            glm::vec4 colour, const std::string& text) {
  Text* t = MakeUiText(parent, name, size, at, font);
  t->color = colour;
  t->wrap = false;
  t->raycastTarget = false;
  t->SetText(text);
  return t;
}

// The wallet's coins on a cream plate.
Text* AddCoinPlate(Transform* parent, glm::vec2 at) {
  // Plate, icon and text are siblings under the parent, not children of the plate, so all three
  // positions are offsets from the same point. Moving the plate later would not carry the other
  // two along.
  MakeUiSliced(parent, "CoinPlate", "panel", {300.0f, 104.0f}, at);
  MakeUiIcon(parent, "CoinIcon", "coin", {84.0f, 84.0f}, at + glm::vec2(-100.0f, 2.0f));
  return Label(parent, "Coins", {190.0f, 80.0f}, at + glm::vec2(40.0f, 2.0f), 54.0f, UiInk::kInk,
               "0");
}

// Takes a plain Component so that both panels can use it; the panel passed in must offer a method
// called "Close".
Button* AddClose(Transform* parent, Component* panel, glm::vec2 at) {
  Image* close = MakeUiImage(parent, "CloseButton", "close", {128.0f, 128.0f}, at);
  close->raycastTarget = true;
  Button* button = close->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(close);
  BindClick(button, panel, "Close");
  return button;
}

// Builds one grid cell and records its hole in windows. The hole is in the coordinates of the grid
// node, which also fit the backdrop because both nodes are made with the same size and placement
// under Content.
ShopButton* AddSlot(Transform* content, int index, ShopPanel* panel, std::vector<Box>& windows) {
  const glm::vec2 at = L::SlotCentre(index);
  RectTransform* slot = MakeUiNode(content, "Slot" + std::to_string(index), L::kSlotSize, at);
  windows.push_back(Around(at, L::kSlotSize, L::kWindowInset));
  // A little larger than the window, so its soft edge never leaves a gap.
  Image* cover = MakeUiSliced(slot->transform(), "Cover", "panel", L::kSlotSize, {0.0f, 0.0f});
  // The cover starts hidden so the model shows through. It is made before the frame, so when
  // switched on it lies under the ring and the labels. Covers are stored in slot order, matching
  // the panel's list of buttons.
  cover->gameObject()->SetActive(false);
  panel->slotCovers.emplace_back(cover);

  Image* frame = MakeUiSliced(slot->transform(), "Button", "shop_slot", L::kSlotSize, {0, 0});
  frame->raycastTarget = true;
  Transform* f = frame->transform();
  // ShopButton and the tap Button share the frame's object. A tap on the frame calls OnSelected,
  // while the smaller buy button further down calls OnClickBuyBtn on the same ShopButton.
  auto* button = frame->gameObject()->AddComponent<ShopButton>();
  Button* tap = frame->gameObject()->AddComponent<Button>();
  tap->targetGraphic.Reset(frame);
  BindClick(tap, button, "OnSelected");

  // The same inset as the hole pushed above, so the model's area of 286 × 276 matches the opening
  // in the backdrop. Change both together.
  RectTransform* window =
      MakeUiNode(f, "Model", L::kSlotSize - glm::vec2(2 * L::kWindowInset), {0.0f, 0.0f});
  auto* model = window->gameObject()->AddComponent<HeroPreview>();
  // Index 0 belongs to the large preview, so the nine slots use 1 to 9 and no two previews share a
  // number.
  model->stageIndex = index + 1;
  model->viewHeight = 1.75f;
  model->aimHeight = 0.44f;
  model->turnDegrees = 10.0f;
  model->yaw = 218.0f;

  Text* name = Label(f, "Name", {L::kSlotSize.x - 40.0f, 44.0f}, {0.0f, L::kSlotSize.y / 2 - 38.0f},
                     32.0f, UiInk::kInk, "");
  // Measured from the slot's centre: 155 - 52 = 103 to the right and 150 - 92 = 58 up, near the
  // upper right corner.
  const glm::vec2 lockAt{L::kSlotSize.x / 2 - 52.0f, L::kSlotSize.y / 2 - 92.0f};
  Image* icon = MakeUiIcon(f, "Icon", "lock", {72.0f, 72.0f}, lockAt);
  icon->raycastTarget = false;
  // The slot has a single icon image but two placements for it, a small one in the corner and a
  // larger one near the middle. The button keeps both; the image itself starts at the lock's
  // place.
  button->lockIconAt = lockAt;
  button->lockIconSize = {72.0f, 72.0f};
  button->productIconAt = {0.0f, 14.0f};
  button->productIconSize = {130.0f, 130.0f};

  Button* buy = MakeUiButton(f, "BuyButton", "button_orange", {L::kSlotSize.x - 44.0f, 84.0f},
                             {0.0f, -L::kSlotSize.y / 2 + 58.0f}, "", " ", 38.0f);
  BindClick(buy, button, "OnClickBuyBtn");
  // Relies on MakeUiButton giving the button a child named "Label" that carries a Text; the result
  // is used without a check.
  Text* price = buy->transform()->Find("Label")->gameObject()->GetComponent<Text>();
  price->fontSize = 38.0f;

  button->nameText.Reset(name);
  button->priceText.Reset(price);
  button->panelImg.Reset(frame);
  button->iconImg.Reset(icon);
  button->buttonSprite.Reset(buy->gameObject()->GetComponent<Image>());
  button->model.Reset(model);
  return button;
}

}  // namespace

// Columns are centred on x = 0 and 340 apart; rows go down from kGridTop, 322 apart. Index 5 is
// column 2, row 1, so x = 1 × 340 = 340 and y = 170 - 150 - 322 = -302. The last row is centred at
// -624 and ends at -774.
glm::vec2 ShopLayout::SlotCentre(int index) {
  const int column = index % kColumns, row = index / kColumns;
  const float x = (static_cast<float>(column) - (kColumns - 1) / 2.0f) * (kSlotSize.x + kSlotGap.x);
  const float y = kGridTop - kSlotSize.y / 2 - static_cast<float>(row) * (kSlotSize.y + kSlotGap.y);
  return {x, y};
}

// Returns the panel component, with its object still inactive. The colours in art are copied into
// the images here, so changing the struct afterwards has no effect.
ShopPanel* BuildShopPanel(World& world, Transform* parent, const ShopArt& art) {
  GameObject* go = world.CreateForBuilding("ShopPanel", parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  auto* panel = go->AddComponent<ShopPanel>();
  // The same colour as the backdrop pieces, so a cover painted with it blends into its
  // surroundings.
  panel->emptyCoverColour = art.backdrop;

  // Everything sits in one reference-sized frame that shrinks to fit a
  // shorter screen, windows and backdrop together.
  RectTransform* content = MakeUiNode(go->transform(), "Content", {1080.0f, 1920.0f});
  content->gameObject()->AddComponent<UiFitInside>();
  Transform* c = content->transform();
  std::vector<Box> windows;
  // The preview's hole runs from y = 357 to 763 and x = -368 to 368. It goes into the same list as
  // the slots' holes.
  windows.push_back(Around(L::kPreviewAt, L::kPreviewSize, L::kWindowInset));
  // The backdrop goes first (under everything), once the windows are known.
  RectTransform* backdrop = MakeUiNode(c, "Backdrop", {1080.0f, 1920.0f});
  std::vector<ShopButton*> slots;
  RectTransform* grid = MakeUiNode(c, "Grid", {1080.0f, 1920.0f});
  // Slot i becomes entry i of panel->buttons as well as of panel->slotCovers, so the two lists can
  // be read side by side.
  for (int i = 0; i < L::kColumns * L::kRows; ++i) {
    ShopButton* slot = AddSlot(grid->transform(), i, panel, windows);
    panel->buttons.emplace_back(slot);
  }
  // Must run after the loop, since a window added later would stay painted over. Filling the node
  // made earlier keeps the pieces beneath the grid.
  AddBackdrop(backdrop->transform(), windows, art.backdrop);

  // Header: the wallet, the title, the close button.
  // The band reaches up past the top of any taller screen.
  constexpr float kBandBottom = 790.0f, kBandHeight = 5000.0f;
  // The band spans y = 790 to 5790, so its lower edge stays clear of the preview's frame, which
  // ends at 560 + 215 = 775. It is made before the header's plate, title and close button so that
  // they lie on top of it.
  RectTransform* band =
      MakeUiNode(c, "HeaderBand", {10000.0f, kBandHeight}, {0.0f, kBandBottom + kBandHeight / 2});
  band->gameObject()->AddComponent<Image>()->color = art.headerBand;
  panel->coinText.Reset(AddCoinPlate(c, {-340.0f, 872.0f}));
  Image* ribbon = MakeUiSliced(c, "TitleRibbon", "button_blue", {330.0f, 120.0f}, {40.0f, 872.0f});
  LocalizedLabel::Bind(Label(ribbon->transform(), "Title", {300.0f, 90.0f}, {0.0f, 6.0f}, 62.0f,
                             UiInk::kWhite, "Shop"),
                       "/Pause/Shop");
  AddClose(c, panel, {430.0f, 872.0f});

  // The large preview of the tapped or worn skin, its name on a ribbon.
  Image* frame = MakeUiSliced(c, "PreviewFrame", "shop_slot", L::kPreviewSize, L::kPreviewAt);
  frame->color = art.previewTint;
  RectTransform* window = MakeUiNode(frame->transform(), "Model",
                                     L::kPreviewSize - glm::vec2(2 * L::kWindowInset), {0, 0});
  auto* preview = window->gameObject()->AddComponent<HeroPreview>();
  preview->stageIndex = 0;
  preview->viewHeight = 1.35f;
  preview->aimHeight = 0.52f;
  preview->backgroundColor = art.previewBackground;
  panel->heroAni.Reset(preview);
  // Centred at 560 - 215 + 10 = 355, so the ribbon straddles the lower edge of the preview frame
  // at 345.
  Image* nameRibbon = MakeUiSliced(c, "NameRibbon", "button_orange", {380.0f, 90.0f},
                                   L::kPreviewAt + glm::vec2(0.0f, -L::kPreviewSize.y / 2 + 10.0f));
  panel->skinNameText.Reset(Label(nameRibbon->transform(), "Name", {340.0f, 64.0f}, {0.0f, 5.0f},
                                  46.0f, UiInk::kWhite, ""));

  // The tabs and the free coins.
  const float rowY = L::kTabsY;
  // The row fits between the name ribbon, which ends at 310, and the grid, which starts at 170.
  // Across, the three buttons cover -500 to -210, -190 to 100 and 170 to 500.
  Button* skins = MakeUiButton(c, "SkinsTab", "button_green", {290.0f, 104.0f}, {-355.0f, rowY}, "",
                               "Skins", 46.0f);
  LocalizedLabel::BindLabelOf(skins, "/Shop/Skins");
  BindClick(skins, panel, "ShowSkins");
  Button* store = MakeUiButton(c, "StoreTab", "button_grey", {290.0f, 104.0f}, {-45.0f, rowY}, "",
                               "Coins", 46.0f);
  LocalizedLabel::BindLabelOf(store, "/Shop/Coins");
  BindClick(store, panel, "ShowStore");
  panel->skinsTab.Reset(skins->gameObject()->GetComponent<Image>());
  panel->storeTab.Reset(store->gameObject()->GetComponent<Image>());
  Button* free = MakeUiButton(c, "FreeCoinButton", "button_orange", {330.0f, 112.0f},
                              {335.0f, rowY}, "play", "+100", 48.0f);
  BindClick(free, panel, "OnClickFreeCoin");
  panel->freeCoinText.Reset(free->transform()->Find("Label")->gameObject()->GetComponent<Text>());
  panel->startCoinFly = TransformRef(free->transform());
  return panel;
}

// Builds the coin shop as a framed window over a dimmed screen. Unlike the skin shop it has no
// holes to cut, so the parts can simply be made from back to front.
CoinShopPanel* BuildCoinShopPanel(World& world, Transform* parent) {
  GameObject* go = world.CreateForBuilding("CoinShopPanel", parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  auto* panel = go->AddComponent<CoinShopPanel>();

  RectTransform* dim = MakeUiNode(go->transform(), "Dim", {0, 0});
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = {0.09f, 0.05f, 0.2f, 0.6f};

  const glm::vec2 frameSize{900.0f, 1090.0f};
  Image* frame = MakeUiSliced(go->transform(), "Frame", "panel", frameSize, {0.0f, 40.0f});
  frame->gameObject()->AddComponent<UiFitInside>()->margin = {30.0f, 90.0f};
  Transform* f = frame->transform();
  // Everything in the frame is placed downwards from its upper edge at 545. Changing the frame's
  // height therefore moves the contents with the top, and the spare room appears at the bottom.
  const float top = frameSize.y / 2;
  Image* ribbon = MakeUiSliced(f, "Ribbon", "button_orange", {600.0f, 150.0f}, {0.0f, top - 10.0f});
  LocalizedLabel::Bind(Label(ribbon->transform(), "Title", {560.0f, 110.0f}, {0.0f, 8.0f}, 72.0f,
                             UiInk::kWhite, "Store"),
                       "/Shop/Store");
  AddClose(f, panel, {frameSize.x / 2 - 40.0f, top - 40.0f});

  // What the player owns: coins and hints.
  panel->coinText.Reset(AddCoinPlate(f, {-170.0f, top - 170.0f}));
  // Repeats the offsets of AddCoinPlate by hand: icon 100 to the left, text 40 to the right, both
  // 2 up. Change them together to keep the two plates alike.
  MakeUiSliced(f, "HintPlate", "panel", {300.0f, 104.0f}, {170.0f, top - 170.0f});
  MakeUiIcon(f, "HintIcon", "hint", {84.0f, 84.0f}, {70.0f, top - 168.0f});
  panel->hintText.Reset(
      Label(f, "Hints", {190.0f, 80.0f}, {210.0f, top - 168.0f}, 54.0f, UiInk::kInk, "0"));

  // A hint for an advertisement.
  const float hintY = top - 330.0f;
  LocalizedLabel::Bind(Label(f, "HintOffer", {frameSize.x - 120.0f, 70.0f}, {0.0f, hintY + 10.0f},
                             46.0f, UiInk::kInk, "Watch ads to earn"),
                       "/Shop/WatchAdsToEarn");
  Button* watch =
      MakeUiButton(f, "WatchAdsButton", "button_blue", {640.0f, 140.0f}, {0.0f, hintY - 110.0f},
                   "play", "+1 hint", 58.0f);
  LocalizedLabel::BindLabelOf(watch, "/Result/HintPlus");
  BindClick(watch, panel, "WatchAds");

  // The store's coin packs, one row each.
  const ItemList& list = ItemList::Shipped();
  // With top at 545, hintY is 215 and the rows are centred at -85, -255 and -425. At 150 high and
  // 170 apart they leave gaps of 20, and the last ends at -500, 45 above the frame's edge.
  const float firstRow = hintY - 300.0f;
  for (int i = 0; i < 3; ++i) {
    const float y = firstRow - static_cast<float>(i) * 170.0f;
    RectTransform* row =
        MakeUiNode(f, "Pack" + std::to_string(i), {frameSize.x - 100.0f, 150.0f}, {0.0f, y});
    Transform* r = row->transform();
    MakeUiSliced(r, "Plate", "panel", {frameSize.x - 100.0f, 150.0f}, {0.0f, 0.0f})->color = {
        1.0f, 0.86f, 0.55f, 1.0f};
    MakeUiIcon(r, "Icon", "coin", {100.0f, 100.0f}, {-320.0f, 8.0f});
    Text* amount = Label(r, "Amount", {340.0f, 80.0f}, {-90.0f, 8.0f}, 50.0f, UiInk::kInk, "");
    Button* buy = MakeUiButton(r, "BuyButton", "button_green", {250.0f, 110.0f}, {255.0f, 8.0f}, "",
                               " ", 50.0f);
    auto* pack = row->gameObject()->AddComponent<ShopCoinButton>();
    // Bound to the row's own ShopCoinButton rather than the panel, so each button buys the pack of
    // its row.
    BindClick(buy, pack, "Buy");
    pack->priceText.Reset(buy->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    pack->amountText.Reset(amount);
    // Three rows are made whatever the list holds. With fewer packs the remaining rows keep their
    // empty amount and still join coinButtons; packs after the third get no row.
    if (static_cast<size_t>(i) < list.coinList.size())
      pack->SetUp(list.coinList[static_cast<size_t>(i)]);
    panel->coinButtons.emplace_back(pack);
  }
  return panel;
}

}  // namespace tov
