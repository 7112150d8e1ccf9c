#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/economy/skin_catalogue.h"
#include "game/screens/panel.h"

namespace tov {

// A store purchase button of the coin shop: one coin pack of the catalogue.
class ShopCoinButton : public Component {
 public:
  Ref<Text> priceText;   // the store's price
  Ref<Text> amountText;  // what the pack brings
  Item item;

  void OnEnable() override;
  void SetUp(const Item& pack);
  void PlaySound();
  // Starts the store purchase; the pack is paid out once the store confirms.
  void Buy();

  static void Reflect(TypeBuilder<ShopCoinButton>& t);
};

// The smaller shop: a hint for each rewarded advertisement and the store's
// coin packs.
class CoinShopPanel : public Panel {
 public:
  static inline Ref<CoinShopPanel> Instance;

  std::vector<Ref<ShopCoinButton>> coinButtons;
  Ref<Text> hintText;  // the hints owned
  Ref<Text> coinText;  // the coins owned

  void PostInit() override;
  void OnDestroy() override;
  void Update() override;
  void Close() override;

  void SetUp();
  void WatchAds();
  void OnReward();

  static void Reflect(TypeBuilder<CoinShopPanel>& t);
};

}  // namespace tov
