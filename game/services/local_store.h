#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/services/services_settings.h"

namespace tov {

// The purchase service's product record, as the hub and the purchaser see it.
struct Product {
  std::string id;
  bool nonConsumable = true;
  bool availableToPurchase = true;
  bool hasReceipt = false;
  std::string price;
};

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

// The local stand-in of the platform's purchase service: a catalogue of
// non-consumable products (and consumables registered by the shop), receipts
// that outlive the player's own store (kept in a file of their own when one
// is given, as the platform keeps them across reinstalls), and a purchase
// that either waits for the player's answer on the purchase sheet or is
// answered as the settings force.
class LocalStore {
 public:
  using Success = std::function<void(const Product&)>;
  using Failure = std::function<void(const Product*, PurchaseFailureReason)>;

  static LocalStore& Get();

  // Starts the service; it reports itself initialised one poll later.
  void Initialize(std::vector<std::string> productIds, std::string price);
  bool PollInitialized();  // true once started and past its first poll
  bool IsInitialized() const { return initialized_; }

  // Receipts file; empty keeps them in memory (tests). A file that cannot be
  // read keeps no receipt and says why in the log.
  void SetReceiptFile(std::string path);
  void SetAnswer(StoreAnswer answer) { answer_ = answer; }
  StoreAnswer Answer() const { return answer_; }

  // A product that can be bought again and again (the shop's coin packs):
  // it keeps no receipt. Stays in the catalogue across Initialize.
  void RegisterConsumable(const std::string& id, const std::string& price);

  const Product* Find(const std::string& id) const;
  const std::vector<Product>& Products() const { return products_; }
  bool HasReceipt(const std::string& id) const { return receipts_.count(id) > 0; }

  // Starts a purchase. Under StoreAnswer::Ask the purchase stays pending
  // until Confirm or Cancel (the purchase sheet calls them).
  void Purchase(const std::string& id, Success onSuccess, Failure onFailure);
  bool HasPending() const { return !pendingId_.empty(); }
  const std::string& PendingId() const { return pendingId_; }
  void Confirm();
  void Cancel();

  // Forgets everything, receipts included (tests; a new device).
  void Reset();

 private:
  void Complete(bool confirmed);
  void SaveReceipts() const;
  std::vector<Product> products_;
  std::vector<Product> consumables_;
  std::set<std::string> receipts_;
  std::string receiptFile_;
  StoreAnswer answer_ = StoreAnswer::Ask;
  bool started_ = false, initialized_ = false;
  int polls_ = 0;
  std::string pendingId_;
  Success onSuccess_;
  Failure onFailure_;
};

}  // namespace tov
