#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/skin_catalogue.h"
#include "game/screens/hero_preview.h"
#include "game/screens/panel.h"

namespace tov {

class ShopPanel;

// Grants at once under the hub's UnlockAll state, otherwise after an earned
// rewarded advertisement (then logging `event` when one is given); nothing
// without the service hub.
void AfterRewardedAd(std::function<void()> grant, const char* event);
// Pays out a store pack the store has sold: its coins and hints, the coin sound.
void PayStorePack(const Item& pack);

// One slot of the shop's grid: a skin (its hero model drawn in the slot,
// its price or advertisement progress on the button under it) or a store
// product (its coins and store price).
class ShopButton : public Component {
 public:
  int id = 0;
  int type = 0;
  int totalAds = 0;
  Ref<Text> nameText;
  Ref<Text> priceText;
  Ref<Image> panelImg;      // the slot's frame
  Ref<Image> iconImg;       // the lock of a locked skin, the coins of a product
  Ref<Image> buttonSprite;  // the face of the button under the slot
  std::string lockSprite = "shop_slot";
  std::string unlockSprite = "shop_slot";
  std::string currentSprite = "shop_slot";
  std::string normalBtnSprite = "button_orange";
  std::string selectedBtnSprite = "button_green";
  bool isUnlocked = false;
  bool isConsume = false;
  bool isAds = false;
  Item item;

  // The hero model drawn in the slot.
  Ref<HeroPreview> model;
  // Where iconImg sits: a small lock in the corner of a skin, the large
  // picture in the middle of a product.
  glm::vec2 lockIconAt{0.0f}, lockIconSize{72.0f};
  glm::vec2 productIconAt{0.0f}, productIconSize{120.0f};
  // Frame tints and slot backgrounds per state: locked, owned, selected.
  glm::vec4 lockTint{0.42f, 0.4f, 0.55f, 1.0f};
  glm::vec4 unlockTint{0.45f, 0.68f, 1.0f, 1.0f};
  glm::vec4 currentTint{0.3f, 0.85f, 0.35f, 1.0f};
  glm::vec4 lockBackground{0.63f, 0.64f, 0.76f, 1.0f};
  glm::vec4 unlockBackground{0.88f, 0.93f, 1.0f, 1.0f};
  glm::vec4 currentBackground{0.8f, 0.96f, 0.76f, 1.0f};
  std::string adsBtnSprite = "button_blue";
  std::string ownedBtnSprite = "button_grey";

  void SetUp(int id, int type, const Item& item);
  void SetSelected(bool isSelected);
  void OnSelected();
  void OnClickBuyBtn();
  void OnClickSkinAds();
  void OnRewardSkinAds();
  bool selected() const { return selected_; }

  // "Watch ads" + line break + watched + "/" + total + " ADS".
  static std::string AdsProgress(int watched, int total);

  static void Reflect(TypeBuilder<ShopButton>& t);

 private:
  enum class Look { Locked, Owned, Selected };
  void ApplyLook(Look look);
  void PlaceIcon(bool product);
  void RefreshOwned();
  void ShowPrice();
  bool selected_ = false;
};

// The skin shop: the selected or tapped skin on a large preview, the grid
// of skins (tab 0) or of the store's coin packs (tab 1), and the free-coins
// offer.
class ShopPanel : public Panel {
 public:
  static inline Ref<ShopPanel> Instane;

  std::vector<Ref<ShopButton>> buttons;
  ItemList itemList;
  Ref<HeroPreview> heroAni;
  int type = 0;
  Ref<ShopButton> currentButton;
  TransformRef startCoinFly;
  Ref<Text> freeCoinText;
  int coinReward = 100;

  // The preview's caption and the wallet's coins in the header.
  Ref<Text> skinNameText;
  Ref<Text> coinText;
  Ref<Image> skinsTab, storeTab;
  // The opaque face of each grid slot, shown where the slot has no hero
  // model to show (a store product, or no entry on this tab).
  std::vector<Ref<Image>> slotCovers;
  glm::vec4 productCoverColour{1.0f, 0.97f, 0.9f, 1.0f};
  glm::vec4 emptyCoverColour{0.33f, 0.27f, 0.72f, 1.0f};  // the backdrop's
  // Called once the panel has closed: back to where it was opened from.
  std::function<void()> onClosed;

  void PostInit() override;
  void OnDestroy() override;
  void Update() override;
  void Close() override;
  void Deactive() override;

  void SetUp();
  void ActiveTab(int type);
  void ShowSkins() { PlayClick(), ActiveTab(0); }
  void ShowStore() { PlayClick(), ActiveTab(1); }
  void SetSelected(ShopButton* button);
  void ChangePreview(int id);
  void OnClickFreeCoin();
  void OnReward();
  // The store's answer to a product bought from the grid.
  void OnProductBought(const Item& item);

  // The skin's name in the current language ("/Shop/Skin" + its name).
  static std::string SkinName(const Item& item);

  static void Reflect(TypeBuilder<ShopPanel>& t);

 private:
  static void PlayClick();
  void RefreshTabs();
};

}  // namespace tov
