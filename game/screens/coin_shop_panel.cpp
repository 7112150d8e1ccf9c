/*
 * Runs the coin shop: its pack buttons, the rewarded advertisement for a hint and the wallet
 * display. PostInit deals the packs of the shipped item list out to the buttons and registers each
 * with the local store; a button's Buy then sends the pack's name to the purchaser and pays the
 * pack once the purchase is reported done. SetUp clears the level and puts the home screen away
 * before showing the panel, and Close brings it back.
 */
#include "game/screens/coin_shop_panel.h"

#include "engine/core/world.h"
#include "game/economy/coin_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/home.h"
#include "game/screens/message_panel.h"
#include "game/screens/result_panel_common.h"
#include "game/screens/shop_panel.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"
#include "game/services/purchaser.h"

namespace tov {

// ------------------------------------------------------------------ button

void ShopCoinButton::OnEnable() {
  if (Text* t = priceText.get()) t->font = Localization::DefaultFont();
}

void ShopCoinButton::SetUp(const Item& pack) {
  item = pack;
  if (Text* t = priceText.get()) t->SetText(pack.storePrice);
  if (Text* t = amountText.get()) {
    std::string text = std::to_string(pack.rewardCoins);  // beside the coin picture
    // Hints are added only when the pack has some: 500 coins with 2 hints read "500 +2" followed
    // by the sprite tag, 500 coins alone just "500".
    if (pack.rewardHints > 0) text += " +" + std::to_string(pack.rewardHints) + "<sprite=1>";
    t->SetText(text);
  }
}

void ShopCoinButton::PlaySound() {
  PlayClickSound();
}

void ShopCoinButton::Buy() {
  PlaySound();
  MyDebug::Log("IAPButton.PurchaseProduct() with product ID: " + item.name);
  Purchaser* store = Purchaser::Instance.get();
  if (!store) return;
  // The callback holds its own copy of the pack and does not use the button, so it pays what was
  // ordered even if the button has been given another pack or destroyed by then.
  const Item pack = item;
  store->BuyProductID(item.name, [pack](bool done) {
    if (done) PayStorePack(pack);
  });
}

void ShopCoinButton::Reflect(TypeBuilder<ShopCoinButton>& t) {
  t.Field("priceText", &ShopCoinButton::priceText)
      .Field("amountText", &ShopCoinButton::amountText)
      .Method("PlaySound", &ShopCoinButton::PlaySound)
      .Method("Buy", &ShopCoinButton::Buy);
}

TOV_REGISTER_COMPONENT(ShopCoinButton)

// ------------------------------------------------------------------- panel

void CoinShopPanel::PostInit() {
  Instance.Reset(this);
  const ItemList& list = ItemList::Shipped();
  // Buttons and packs are paired by position. With five buttons and three packs the last two
  // buttons are hidden; packs beyond the last button are neither shown nor registered here.
  for (size_t i = 0; i < coinButtons.size(); ++i) {
    ShopCoinButton* b = coinButtons[i].get();
    if (!b) continue;
    if (i < list.coinList.size()) {
      b->SetUp(list.coinList[i]);
      LocalStore::Get().RegisterConsumable(list.coinList[i].name, list.coinList[i].storePrice);
    } else {
      b->gameObject()->SetActive(false);
    }
  }
}

void CoinShopPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void CoinShopPanel::SetUp() {
  if (ShopPanel* shop = ShopPanel::Instane.get(); shop && shop->gameObject()->activeSelf())
    shop->Close();
  if (GameController* game = GameController::Instance.get()) game->Clear();
  // Closing brings the home screen back, prepared afresh.
  if (Home* home = Home::Instance.get()) home->Deactive();
  Show();
}

void CoinShopPanel::WatchAds() {
  PlayClickSound();
  // The advertisement may end after the panel is gone; the weak handle then reads null and the
  // callback does nothing.
  Ref<CoinShopPanel> self(this);
  AfterRewardedAd(
      [self] {
        if (CoinShopPanel* panel = self.get()) panel->OnReward();
      },
      "REWARDAD_SHOP");
}

void CoinShopPanel::OnReward() {
  if (MessagePanel* box = MessagePanel::Instance.get())
    box->SetUp(Localization::Get("/Common/YouReceived", "You received a hint!"),
               Localization::Get("/Common/CongratulationText", "Congratulations!"), false);
  // Outside the check above, so the hint is paid even when there is no message box to announce it.
  PayHint(1);
}

void CoinShopPanel::Update() {
  const CoinManager* wallet = CoinManager::Instance.get();
  const std::string coins = std::to_string(wallet ? wallet->GetCoin() : PrefInfo::GetCoin());
  const std::string hints = std::to_string(wallet ? wallet->GetHint() : PrefInfo::TotalHint());
  // The amounts are read every frame, but a text is set only when it differs, which spares
  // needless updates.
  if (Text* t = coinText.get(); t && t->text != coins) t->SetText(coins);
  if (Text* t = hintText.get(); t && t->text != hints) t->SetText(hints);
}

void CoinShopPanel::Close() {
  PlayClickSound();
  // The base class closes the panel first; then SetUp prepares the home screen before Show reveals
  // it.
  Panel::Close();
  if (Home* home = Home::Instance.get()) {
    home->SetUp();
    home->Show(false);
  }
}

void CoinShopPanel::Reflect(TypeBuilder<CoinShopPanel>& t) {
  t.Base<Panel>()
      .Field("coinButtons", &CoinShopPanel::coinButtons)
      .Field("hintText", &CoinShopPanel::hintText)
      .Field("coinText", &CoinShopPanel::coinText)
      .Method("WatchAds", &CoinShopPanel::WatchAds)
      .Method("Close", &CoinShopPanel::Close);
}

TOV_REGISTER_COMPONENT(CoinShopPanel)

}  // namespace tov
