/*
 * Keeps a catalogue of products and carries out one purchase at a time against it. Initialize
 * builds the catalogue, and purchases are refused until PollInitialized has reported true.
 * Purchase then holds the id and both callbacks as the pending purchase; Complete takes them out
 * again, records a receipt where one is due and calls at most one of the callbacks. Receipts live
 * in a set that is saved to a JSON file when a path is given.
 */
#include "game/services/local_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/screens/purchase_panel.h"

namespace tov {

// The switch has no default, so a compiler can warn when an enumerator is added without a name; a
// value outside the list ends up as "Unknown".
const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      break;
  }
  return "Unknown";
}

LocalStore& LocalStore::Get() {
  static LocalStore store;
  return store;
}

void LocalStore::Initialize(std::vector<std::string> productIds, std::string price) {
  products_.clear();
  for (std::string& id : productIds) {
    Product p;
    p.id = std::move(id);
    p.price = price;
    products_.push_back(std::move(p));
  }
  // The records are new, so receipts read earlier have to be marked on them again.
  for (Product& p : products_) p.hasReceipt = HasReceipt(p.id);
  for (const Product& p : consumables_)
    if (!Find(p.id)) products_.push_back(p);
  started_ = true;
}

bool LocalStore::PollInitialized() {
  // Polls made before Initialize are not counted. After it the first raises polls_ to 1 and
  // answers false, the second raises it to 2 and answers true.
  if (started_ && ++polls_ > 1) initialized_ = true;
  return initialized_;
}

void LocalStore::SetReceiptFile(std::string path) {
  receiptFile_ = std::move(path);
  receipts_.clear();
  if (receiptFile_.empty()) return;
  std::ifstream in(receiptFile_);
  if (!in) return;  // no purchase made on this device yet
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (!data.is_array()) {
    Log::Warning("store: " + receiptFile_ + " is not a list of receipts; none is kept", "store");
    return;
  }
  for (const nlohmann::json& id : data)
    if (id.is_string()) receipts_.insert(id.get<std::string>());
  for (Product& p : products_) p.hasReceipt = HasReceipt(p.id);
}

void LocalStore::SaveReceipts() const {
  if (receiptFile_.empty()) return;
  std::error_code ec;
  // An error here is passed over, as a folder that is really missing makes opening the file below
  // fail, and that is logged.
  std::filesystem::create_directories(std::filesystem::path(receiptFile_).parent_path(), ec);
  const std::string temp = receiptFile_ + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << nlohmann::json(receipts_).dump() << "\n";
    if (!out) {
      Log::Error("store: cannot write " + temp, "store");
      return;
    }
  }
  std::filesystem::rename(temp, receiptFile_, ec);
  if (ec) Log::Error("store: cannot replace " + receiptFile_ + ": " + ec.message(), "store");
}

void LocalStore::RegisterConsumable(const std::string& id, const std::string& price) {
  Product p;
  p.id = id;
  p.nonConsumable = false;
  p.price = price;
  for (Product& known : consumables_)
    if (known.id == id) known = p;
  if (std::none_of(consumables_.begin(), consumables_.end(),
                   [&](const Product& known) { return known.id == id; }))
    consumables_.push_back(p);
  if (started_ && !Find(id)) products_.push_back(p);
}

const Product* LocalStore::Find(const std::string& id) const {
  for (const Product& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

void LocalStore::Purchase(const std::string& id, Success onSuccess, Failure onFailure) {
  const Product* product = Find(id);
  // The order of the tests decides the reason given: an unknown id is ProductUnavailable even
  // while another purchase is pending. The product handed to onFailure is null for an id outside
  // the catalogue.
  if (!initialized_) {
    onFailure(product, PurchaseFailureReason::PurchasingUnavailable);
    return;
  }
  if (!product || !product->availableToPurchase) {
    onFailure(product, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  if (HasPending()) {
    onFailure(product, PurchaseFailureReason::ExistingPurchasePending);
    return;
  }
  if (HasReceipt(id)) {  // a non-consumable is bought once
    onFailure(product, PurchaseFailureReason::DuplicateTransaction);
    return;
  }
  pendingId_ = id;
  onSuccess_ = std::move(onSuccess);
  onFailure_ = std::move(onFailure);
  switch (answer_) {
    case StoreAnswer::Confirm:
      return Complete(true);
    case StoreAnswer::Cancel:
      return Complete(false);
    case StoreAnswer::Fail: {
      Failure fail = std::move(onFailure_);
      pendingId_.clear();
      onSuccess_ = nullptr;
      fail(product, PurchaseFailureReason::PaymentDeclined);
      return;
    }
    case StoreAnswer::Ask:
      if (PurchasePanel* sheet = PurchasePanel::Instance.get())
        sheet->SetUp(*product);
      else
        Complete(false);  // no sheet to ask on: nothing is bought
      return;
  }
}

void LocalStore::Confirm() {
  if (HasPending()) Complete(true);
}

void LocalStore::Cancel() {
  if (HasPending()) Complete(false);
}

void LocalStore::Complete(bool confirmed) {
  // The pending state is emptied before a callback runs, so one that calls Purchase again does not
  // meet this purchase as pending. A moved-from string or function has no promised content, hence
  // the explicit clearing.
  const std::string id = std::move(pendingId_);
  pendingId_.clear();
  Success success = std::move(onSuccess_);
  Failure failure = std::move(onFailure_);
  onSuccess_ = nullptr;
  onFailure_ = nullptr;
  if (!confirmed) {
    if (failure) failure(Find(id), PurchaseFailureReason::UserCancelled);
    return;
  }
  const Product* bought = Find(id);
  // A consumable leaves no receipt and so passes the duplicate test in Purchase next time. An id
  // that has left the catalogue meanwhile still gets one, though success is not called, there
  // being no record to pass.
  if (bought == nullptr || bought->nonConsumable) {
    receipts_.insert(id);
    SaveReceipts();
  }
  for (Product& p : products_) p.hasReceipt = HasReceipt(p.id);
  if (const Product* p = Find(id); p && success) success(*p);
}

// Also drops the receipt path and a pending purchase, whose callbacks are not called; the receipt
// file on disk is left alone.
void LocalStore::Reset() {
  *this = LocalStore();
}

}  // namespace tov
