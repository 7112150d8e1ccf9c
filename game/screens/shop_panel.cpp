/*
 * Runs the shop: a grid of slots that are refilled for the skins or for the store's coin packs,
 * and the panel that holds them. ShopPanel::SetUp opens the skins' tab, and ActiveTab hands list
 * entries to the slots by position. A tap goes from a slot to the panel through the static
 * Instane, and ends in a store purchase, an advertisement, a coin payment or a change of the worn
 * skin. Unlocks and the worn skin live in PrefInfo and SkinState; the slots keep copies for
 * drawing, which must be refreshed after a change. Ad and store results arrive through callbacks.
 */
#include "game/screens/shop_panel.h"

#include "engine/core/world.h"
#include "game/economy/coin_manager.h"
#include "game/economy/pref_info.h"
#include "game/economy/reward_effect.h"
#include "game/economy/skin_state.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/screens/message_panel.h"
#include "game/screens/result_panel_common.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"
#include "game/services/purchaser.h"

namespace tov {
namespace {

// The button under a slot holds one line, or the two of an advertisement count.
constexpr float kOneLineFont = 38.0f;
constexpr float kTwoLineFont = 27.0f;

// Reads the saved amount when no wallet object exists, so prices can still be checked and shown
// without one.
int WalletCoins() {
  if (const CoinManager* wallet = CoinManager::Instance.get()) return wallet->GetCoin();
  return PrefInfo::GetCoin();
}

// Appends the rich text tag that draws sprite 0 after the number.
std::string CoinAmount(int amount) {
  return std::to_string(amount) + "<sprite=0>";
}

}  // namespace

// `grant` must hold a callable, as it is called without a test. A missing hub or an unrewarded
// advertisement drops it silently.
void AfterRewardedAd(std::function<void()> grant, const char* event) {
  MasterControl* hub = MasterControl::Instance.get();
  if (!hub) return;
  if (hub->adsState == AdsState::UnlockAll) {
    grant();
    return;
  }
  // Copied into a string that the callback owns, so the caller's pointer need not stay valid until
  // the advertisement ends. A null event becomes an empty name, which is not logged.
  std::string name = event ? event : "";
  hub->ShowRewardedAd([grant = std::move(grant), name](bool rewarded) {
    if (!rewarded) return;
    grant();
    if (!name.empty()) LogAnalyticsEvent(name);
  });
}

// Amounts of zero are skipped, so a pack may hold coins, hints or both.
void PayStorePack(const Item& pack) {
  if (pack.rewardCoins > 0) CoinManager::PayCoin(pack.rewardCoins);
  if (pack.rewardHints > 0) PayHint(pack.rewardHints);
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::claimCoin, 0.85f, 0.0f);
  LogAnalyticsEvent("SHOP_PURCHASE_" + pack.name);
}

// ------------------------------------------------------------------ button

std::string ShopButton::AdsProgress(int watched, int total) {
  return Localization::Get("/Common/WatchAds", "Watch ads") + "\n" + std::to_string(watched) + "/" +
         std::to_string(total) + " ADS";
}

// Slots are reused between tabs, so both branches set again what the other may have changed: the
// icon's place and size, the model's visibility, the price's font and the face of the button.
void ShopButton::SetUp(int id_, int type_, const Item& item_) {
  id = id_;
  type = type_;
  item = item_;
  totalAds = item.totalAds;
  isAds = item.isAds;
  isConsume = item.isConsume;
  if (isConsume) {
    // Stays false for a product even after a purchase. ShopPanel::SetSelected relies on this flag,
    // and would otherwise save a coin pack as the worn skin.
    isUnlocked = false;
    if (Text* t = nameText.get()) t->SetText(CoinAmount(item.price));
    if (Image* i = iconImg.get()) {
      i->SetSprite(item.icon);
      i->gameObject()->SetActive(true);
    }
    PlaceIcon(true);
    if (Text* t = priceText.get()) {
      t->fontSize = kOneLineFont;
      t->SetText(item.storePrice);
    }
    if (Image* b = buttonSprite.get()) b->SetSprite(selectedBtnSprite);
    if (HeroPreview* m = model.get()) m->gameObject()->SetActive(false);
    ApplyLook(Look::Owned);
    return;
  }
  if (Text* t = nameText.get()) t->SetText(ShopPanel::SkinName(item));
  PlaceIcon(false);
  if (HeroPreview* m = model.get()) {
    m->gameObject()->SetActive(true);
    m->SetLook(item.look);
  }
  RefreshOwned();
}

// Reads the unlock state afresh and redraws the icon, price and frame from it. The highlight comes
// from selected_, which this method leaves alone.
void ShopButton::RefreshOwned() {
  isUnlocked = PrefInfo::IsUnlocked(id, type);
  if (Image* i = iconImg.get()) {
    i->SetSprite(isUnlocked ? item.icon : item.disableIcon);
    // An owned skin's picture is its model in the slot.
    i->gameObject()->SetActive(!isUnlocked);
  }
  ShowPrice();
  ApplyLook(selected_ ? Look::Selected : isUnlocked ? Look::Owned : Look::Locked);
}

void ShopButton::ShowPrice() {
  Text* price = priceText.get();
  Image* face = buttonSprite.get();
  // The small font is for a locked skin bought with advertisements, whose text has two lines, such
  // as "Watch ads" above "2/5 ADS". Set on each pass, because the same slot goes back to one line
  // once unlocked.
  if (price) price->fontSize = !isUnlocked && isAds ? kTwoLineFont : kOneLineFont;
  if (!isUnlocked) {
    if (price)
      price->SetText(isAds ? AdsProgress(SkinState::AdsWatched(id), totalAds)
                           : CoinAmount(item.price));
    if (face) face->SetSprite(isAds ? adsBtnSprite : normalBtnSprite);
    return;
  }
  // Compares with the saved choice, not with selected_. A highlighted slot can therefore still
  // read "Select" while another skin is worn.
  const bool worn = SkinState::Selected(type) == id;
  if (price)
    price->SetText(worn ? Localization::Get("/Shop/Selected", "Selected")
                        : Localization::Get("/Shop/Select", "Select"));
  if (face) face->SetSprite(worn ? selectedBtnSprite : ownedBtnSprite);
}

// One image serves as both the corner lock and the product's picture, so place and size are set
// together whenever the slot changes its kind.
void ShopButton::PlaceIcon(bool product) {
  Image* icon = iconImg.get();
  auto* rect = icon ? icon->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  rect->anchoredPosition = product ? productIconAt : lockIconAt;
  rect->sizeDelta = product ? productIconSize : lockIconSize;
}

void ShopButton::ApplyLook(Look look) {
  if (isConsume && look == Look::Locked) look = Look::Owned;  // a product is never locked
  Image* frame = panelImg.get();
  HeroPreview* m = model.get();
  glm::vec4 tint = unlockTint, background = unlockBackground;
  std::string sprite = unlockSprite;
  if (look == Look::Selected) {
    tint = currentTint;
    sprite = currentSprite;
    // A locked skin can be highlighted by tapping it. It then gets the selected frame but keeps
    // the locked background.
    background = isUnlocked ? currentBackground : lockBackground;
  } else if (look == Look::Locked) {
    tint = lockTint;
    sprite = lockSprite;
    background = lockBackground;
  }
  if (frame) {
    frame->SetSprite(sprite);
    frame->color = tint;
  }
  if (m) {
    m->backgroundColor = background;
    // Products are exempt, because their isUnlocked is false as well.
    m->dimmed = !isUnlocked && !isConsume;
    m->SetLook(item.look);
  }
}

// Changes only this slot's highlight and saves nothing; the saved choice is handled by
// ShopPanel::SetSelected.
void ShopButton::SetSelected(bool isSelected) {
  selected_ = isSelected;
  ApplyLook(isSelected ? Look::Selected : isUnlocked ? Look::Owned : Look::Locked);
}

// Tapping a skin's slot previews and highlights it, and if it is owned the panel also puts it on.
// A product goes to the store instead and never reaches the panel's SetSelected.
void ShopButton::OnSelected() {
  PlayClickSound();
  ShopPanel* shop = ShopPanel::Instane.get();
  if (shop) {
    shop->ChangePreview(id);
    shop->currentButton.Reset(this);
  }
  if (isConsume) {
    MyDebug::Log("IAPButton.PurchaseProduct() with product ID: " + item.name);
    Purchaser* store = Purchaser::Instance.get();
    if (!store) return;
    // The answer can come after the slot has been refilled for another tab, so the callback
    // carries its own copy of the item and not a pointer to this slot.
    const Item bought = item;
    store->BuyProductID(item.name, [bought](bool done) {
      if (!done) return;
      if (ShopPanel* s = ShopPanel::Instane.get()) s->OnProductBought(bought);
    });
    return;
  }
  if (shop) shop->SetSelected(this);
}

// Cases are tested in order: product, owned skin, advertisement skin, coin price. An owned skin is
// thus only put on, and an advertisement skin never reaches the coin payment.
void ShopButton::OnClickBuyBtn() {
  if (isConsume) {
    OnSelected();
    return;
  }
  PlayClickSound();
  ShopPanel* shop = ShopPanel::Instane.get();
  if (shop) shop->ChangePreview(id);
  if (PrefInfo::IsUnlocked(id, type)) {
    if (shop) shop->SetSelected(this);
    // The panel saves the choice as well when there is one; this call makes it hold without a
    // panel too.
    SkinState::Select(id, type);
    return;
  }
  if (isAds) {
    OnClickSkinAds();
    return;
  }
  // Having exactly the price is enough: 500 coins buy a skin for 500, while 499 bring up the
  // message.
  if (WalletCoins() < item.price) {
    if (MessagePanel* box = MessagePanel::Instance.get())
      box->SetUp(Localization::Get("/Shop/NotEnoughMoney", "Not enough coins!"),
                 Localization::Get("/Common/MessageText", "MESSAGE"), false);
    return;
  }
  // The same call pays out and charges; a negative amount takes the coins away.
  CoinManager::PayCoin(-item.price);
  PrefInfo::SetUnlocked(id, true, type);
  SkinState::Select(id, type);
  // Must come before SetSelected, which saves the choice and refills the tab only for a slot whose
  // isUnlocked is true.
  isUnlocked = PrefInfo::IsUnlocked(id, type);
  if (shop) shop->SetSelected(this);
  RefreshOwned();
}

void ShopButton::OnClickSkinAds() {
  // The slot may be gone when the advertisement ends, so the callback holds a Ref and tests it
  // before use.
  Ref<ShopButton> self(this);
  AfterRewardedAd(
      [self] {
        if (ShopButton* b = self.get()) b->OnRewardSkinAds();
      },
      nullptr);
}

void ShopButton::OnRewardSkinAds() {
  LogAnalyticsEvent("ADS_REWARD_UNLOCK_CHARACTER");
  const int count = SkinState::CountAd(id);
  // With a total of 3, returned counts of 1 and 2 only rewrite the progress line; a count of 3
  // goes on to unlock the skin.
  if (count < totalAds) {
    if (Text* t = priceText.get()) t->SetText(AdsProgress(count, totalAds));
    return;
  }
  ShopPanel* shop = ShopPanel::Instane.get();
  // While isUnlocked is still false, this call only moves the highlight. The one after the unlock
  // saves the choice and refills the tab.
  if (shop) shop->SetSelected(this);
  PrefInfo::SetUnlocked(id, true, type);
  SkinState::Select(id, type);
  isUnlocked = PrefInfo::IsUnlocked(id, type);
  if (shop) shop->SetSelected(this);
  RefreshOwned();
}

void ShopButton::Reflect(TypeBuilder<ShopButton>& t) {
  t.Field("id", &ShopButton::id)
      .Field("type", &ShopButton::type)
      .Field("totalAds", &ShopButton::totalAds)
      .Field("nameText", &ShopButton::nameText)
      .Field("priceText", &ShopButton::priceText)
      .Field("panelImg", &ShopButton::panelImg)
      .Field("iconImg", &ShopButton::iconImg)
      .Field("buttonSprite", &ShopButton::buttonSprite)
      .Field("model", &ShopButton::model)
      .Method("OnSelected", &ShopButton::OnSelected)
      .Method("OnClickBuyBtn", &ShopButton::OnClickBuyBtn);
}

TOV_REGISTER_COMPONENT(ShopButton)

// ------------------------------------------------------------------- panel

std::string ShopPanel::SkinName(const Item& item) {
  return Localization::Get("/Shop/Skin" + item.name, item.name);
}

void ShopPanel::PlayClick() {
  PlayClickSound();
}

void ShopPanel::PostInit() {
  // The slots find the panel through this static Ref, so it has to be set before they are tapped.
  Instane.Reset(this);
  itemList = ItemList::Shipped();
  // The coin packs are products of the store; it sells them again and again.
  for (const Item& pack : itemList.coinList)
    LocalStore::Get().RegisterConsumable(pack.name, pack.storePrice);
}

void ShopPanel::OnDestroy() {
  // Cleared only if it still points here, so destroying an old panel does not unhook a newer one.
  if (Instane.get() == this) Instane.Reset();
}

void ShopPanel::SetUp() {
  // The skins' tab first, whichever tab the shop was left on: the preview
  // shows the worn skin of the heroes, not an entry of the coin packs.
  ActiveTab(0);
  const int worn = SkinState::Selected(type, itemList);
  if (HeroPreview* preview = heroAni.get()) {
    // Ids count from 0 and the preview's skin names from 1, so id 0 shows skin "1". ChangePreview
    // shifts by one in the same way.
    preview->initialSkin = std::to_string(worn + 1);
    preview->SetSkin(preview->initialSkin);
  }
  ChangePreview(worn);
  Show();
  if (CoinManager* wallet = CoinManager::Instance.get())
    wallet->Show(PrefInfo::IsUnlimited() ? 2 : 1);
  if (Text* t = freeCoinText.get()) {
    std::string reward = CoinAmount(coinReward);
    reward.insert(reward.begin(), '+');
    t->SetText(reward);
  }
}

// Refills the whole grid for tab `t`. Slots and entries are paired by position: with 6 slots and 4
// entries, slots 4 and 5 are hidden, and entries beyond the last slot are not shown.
void ShopPanel::ActiveTab(int t) {
  type = t;
  const std::vector<Item>& list = itemList.Get(t);
  for (size_t i = 0; i < buttons.size(); ++i) {
    ShopButton* button = buttons[i].get();
    if (!button) continue;
    if (i < list.size()) {
      button->gameObject()->SetActive(true);
      button->SetUp(list[i].id, t, list[i]);
    } else {
      button->gameObject()->SetActive(false);
    }
  }
  for (size_t i = 0; i < slotCovers.size(); ++i) {
    Image* cover = slotCovers[i].get();
    if (!cover) continue;
    const bool product = i < list.size() && list[i].isConsume;
    // The cover hides the slot for a product or where the tab has no entry; a skin leaves it off
    // so that its model can be seen.
    cover->gameObject()->SetActive(product || i >= list.size());
    // An unused slot is plain backdrop: the window is closed, square corners and all.
    cover->SetSprite(product ? "panel" : "");
    cover->color = product ? productCoverColour : emptyCoverColour;
  }
  if (t == 0) {
    // The skin's id serves as an index into the slots, so the skin list must be in id order
    // starting at 0. A negative id turns into a huge number here, fails the bounds test and leaves
    // no current button.
    const size_t worn = static_cast<size_t>(SkinState::Selected(0, itemList));
    currentButton.Reset(worn < buttons.size() ? buttons[worn].get() : nullptr);
    // Needed after the fill, because SetUp draws with the selected_ left from the slot's previous
    // use.
    for (const Ref<ShopButton>& b : buttons)
      if (ShopButton* button = b.get(); button && button->gameObject()->activeSelf())
        button->SetSelected(button == currentButton.get());
  } else {
    // Coin packs have no worn entry, so the highlight is cleared on hidden slots too.
    for (const Ref<ShopButton>& b : buttons)
      if (ShopButton* button = b.get()) button->SetSelected(false);
  }
  RefreshTabs();
}

void ShopPanel::RefreshTabs() {
  if (Image* i = skinsTab.get()) i->SetSprite(type == 0 ? "button_green" : "button_grey");
  if (Image* i = storeTab.get()) i->SetSprite(type != 0 ? "button_green" : "button_grey");
}

// Highlights one active slot and clears the others; null clears them all. A locked skin is only
// highlighted, while an owned one is saved and put on.
void ShopPanel::SetSelected(ShopButton* button) {
  for (const Ref<ShopButton>& b : buttons)
    if (ShopButton* other = b.get(); other && other->gameObject()->activeSelf())
      other->SetSelected(other == button);
  if (button && button->isUnlocked) {
    SkinState::Select(button->item.id, button->type);
    // Refills the slots so their buttons show which skin is now worn. This does not loop, since
    // ActiveTab calls the slots' SetSelected and not this one.
    ActiveTab(type);
  }
}

// Changes the large preview and its caption without saving, so a locked skin can be looked at
// before buying. An unknown id leaves both as they are.
void ShopPanel::ChangePreview(int id) {
  const Item* item = itemList.Get(id, type);
  if (type != 0 || !item) return;  // a coin pack keeps the hero on show
  if (HeroPreview* preview = heroAni.get()) {
    preview->initialSkin = std::to_string(id + 1);
    preview->SetSkin(std::to_string(id + 1));
  }
  if (Text* t = skinNameText.get()) t->SetText(SkinName(*item));
}

void ShopPanel::OnClickFreeCoin() {
  PlayClick();
  Ref<ShopPanel> self(this);
  AfterRewardedAd(
      [self] {
        if (ShopPanel* shop = self.get()) shop->OnReward();
      },
      nullptr);
}

void ShopPanel::OnReward() {
  if (RewardEffect* fly = RewardEffect::Instance.get())
    fly->SetUp(15, startCoinFly.get(), true, PrefInfo::IsUnlimited() ? 2 : 1, 0.0f, 0, false);
  // Paid whether or not the flying coins effect exists, so the reward does not depend on the
  // animation.
  CoinManager::PayCoin(coinReward);
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::claimCoin, 0.85f, 0.0f);
  LogAnalyticsEvent("ADS_REWARD_FREECOIN_SHOP");
}

void ShopPanel::OnProductBought(const Item& item) {
  PayStorePack(item);
}

// Polls the wallet, so a change from any source shows up in the header; SetText runs only when the
// number differs.
void ShopPanel::Update() {
  if (Text* t = coinText.get()) {
    const std::string shown = std::to_string(WalletCoins());
    if (t->text != shown) t->SetText(shown);
  }
}

void ShopPanel::Close() {
  PlayClick();
  Panel::Close();
}

void ShopPanel::Deactive() {
  Panel::Deactive();
  // The callback is moved out and the member cleared before the call, so it runs once and may set
  // a new onClosed, for instance by opening the shop again. The explicit null is needed because a
  // moved-from function has an unspecified state.
  if (std::function<void()> back = std::move(onClosed)) {
    onClosed = nullptr;
    back();
  }
}

// The string names are how methods such as ShowSkins are found, so they must stay in step with
// whatever refers to them. The item list is not among the fields, as PostInit loads it.
void ShopPanel::Reflect(TypeBuilder<ShopPanel>& t) {
  t.Base<Panel>()
      .Field("buttons", &ShopPanel::buttons)
      .Field("heroAni", &ShopPanel::heroAni)
      .Field("type", &ShopPanel::type)
      .Field("currentButton", &ShopPanel::currentButton)
      .Field("startCoinFly", &ShopPanel::startCoinFly)
      .Field("freeCoinText", &ShopPanel::freeCoinText)
      .Field("coinReward", &ShopPanel::coinReward)
      .Field("skinNameText", &ShopPanel::skinNameText)
      .Field("coinText", &ShopPanel::coinText)
      .Field("slotCovers", &ShopPanel::slotCovers)
      .Method("SetUp", &ShopPanel::SetUp)
      .Method("ShowSkins", &ShopPanel::ShowSkins)
      .Method("ShowStore", &ShopPanel::ShowStore)
      .Method("OnClickFreeCoin", &ShopPanel::OnClickFreeCoin)
      .Method("Close", &ShopPanel::Close);
}

TOV_REGISTER_COMPONENT(ShopPanel)

}  // namespace tov
