#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/services/local_store.h"

namespace tov {

class MasterControl;

// Waits for the purchase service to start, answers receipt questions, runs
// the restore check and starts purchases by code. The hub turns a completed
// purchase into the state without advertisements.
class Purchaser : public Component {
 public:
  static inline Ref<Purchaser> Instance;
  static inline const std::string kRemoveAdsProduct = "army_remove_ads";

  Ref<MasterControl> masterControl;
  bool isPurchasing = false;
  std::vector<std::string> prices;

  void Awake() override;
  void OnDestroy() override;

  void Init();
  bool IsInitialized() const { return initialized_; }
  bool HasReceipt(const std::string& id) const;
  void CheckRestore();
  // Routes the store's answer to the hub, as the scene's purchase button does.
  void BuyProductID(const std::string& productId);
  // The same for a caller that grants something itself (the shop's coin
  // packs): `onDone` hears true once the hub has the purchase, false when
  // it failed or was cancelled.
  void BuyProductID(const std::string& productId, std::function<void(bool)> onDone);
  void RestorePurchases();
  std::vector<std::string> GetPrices();
  double GetPrice(int id);
  void OnInitialized();
  void OnInitializeFailed(const std::string& error);
  void OnPurchaseFailed(const Product* product, PurchaseFailureReason reason);

  static void Reflect(TypeBuilder<Purchaser>& t) {
    t.Method("CheckRestore", &Purchaser::CheckRestore);
  }

 private:
  Routine WaitForService();
  bool initialized_ = false;
  bool waiting_ = false;
};

// Buttons and store events of the scene forward through it to the hub.
class MasterControlListenner : public Component {
 public:
  void OnPurchased(const Product& product);
  void OnFailedToPurchase(const Product* product, PurchaseFailureReason reason);
  void OpenURL(const std::string& link);
  void Restore();
  // The remove-ads button: buys the hub's first product.
  void BuyRemoveAds();

  static void Reflect(TypeBuilder<MasterControlListenner>& t) {
    t.Method("Restore", &MasterControlListenner::Restore)
        .Method("BuyRemoveAds", &MasterControlListenner::BuyRemoveAds);
  }
};

}  // namespace tov
