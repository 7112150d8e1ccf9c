/*
 * Runs purchases through LocalStore and reports their results to MasterControl. Init has to come
 * first: it configures the store, then a coroutine polls it each frame until it is ready, and
 * before that purchases and the restore check are turned away. BuyProductID hands the store two
 * callbacks, which tell the hub and then the caller. MasterControlListenner holds no state and
 * passes button presses and store events on through the Instance references, doing nothing where
 * one is empty.
 */
#include "game/services/purchaser.h"

#include <cstdlib>

#include "engine/core/world.h"
#include "game/foundation/my_debug.h"
#include "game/screens/message_panel.h"
#include "game/services/master_control.h"

namespace tov {

void Purchaser::Awake() {
  // The first purchaser to wake keeps the role; a later one leaves Instance alone.
  if (!Instance) Instance.Reset(this);
}

void Purchaser::OnDestroy() {
  // Only the registered purchaser clears Instance, so destroying a duplicate does not unregister
  // the real one.
  if (Instance.get() == this) Instance.Reset();
}

void Purchaser::Init() {
  // A repeated call, while waiting or once ready, must not configure the store again or start a
  // second coroutine.
  if (initialized_ || waiting_) return;
  MyDebug::Log("SCRIPT INit PURCHASER");
  const MasterControl* hub = masterControl.get();
  // A named local, because `s` may refer to it until the end of the method when there is no hub.
  const ServicesSettings defaults;
  const ServicesSettings& s = hub ? hub->Settings() : defaults;
  LocalStore& store = LocalStore::Get();
  store.SetAnswer(s.storeAnswer);
  store.Initialize(hub ? hub->productKeys : s.productKeys, s.price);
  // Set before the coroutine starts, since WaitForService clears it; set afterwards, it could stay
  // true if the store were ready at once.
  waiting_ = true;
  StartCoroutine(WaitForService(), "WaitForService");
}

Routine Purchaser::WaitForService() {
  while (!LocalStore::Get().PollInitialized()) co_await NextFrame();
  waiting_ = false;
  OnInitialized();
}

void Purchaser::OnInitialized() {
  MyDebug::Log("OnInitialized: PASS");
  initialized_ = true;
  for (const Product& p : LocalStore::Get().Products())
    MyDebug::Log([&] { return "Product: " + p.id + " receipt: " + (p.hasReceipt ? "yes" : "no"); });
}

void Purchaser::OnInitializeFailed(const std::string& error) {
  MyDebug::Log("OnInitializeFailed InitializationFailureReason:" + error);
}

bool Purchaser::HasReceipt(const std::string& id) const {
  return LocalStore::Get().HasReceipt(id);
}

void Purchaser::CheckRestore() {
  MyDebug::Log("CHECK RESTORE");
  if (!initialized_) return;
  // The linked hub is preferred, with the global instance as the fallback when the reference is
  // empty.
  MasterControl* hub = masterControl ? masterControl.get() : MasterControl::Instance.get();
  if (!hub || hub->productKeys.empty()) return;
  // Only the first product key is checked for a receipt, so the order of the keys matters: the
  // product to restore must stand first.
  const std::string& id = hub->productKeys[0];
  const bool receipt = HasReceipt(id);
  MyDebug::Log("PRODUCT: " + id + " :" + (receipt ? "True" : "False"));
  if (!receipt) {
    if (MessagePanel* message = MessagePanel::Instance.get())
      message->SetUp("Nothing to restore", "MESSAGE", false);
    return;
  }
  hub->OnPurchased(id);
}

void Purchaser::BuyProductID(const std::string& productId) {
  BuyProductID(productId, nullptr);
}

void Purchaser::BuyProductID(const std::string& productId, std::function<void(bool)> onDone) {
  if (!initialized_) {
    MyDebug::Log("BuyProductID FAIL. Not initialized.");
    // Each early refusal answers onDone too, so a caller that waits for the result is not left
    // hanging. The overload without a callback passes nullptr, hence the test.
    if (onDone) onDone(false);
    return;
  }
  const Product* product = LocalStore::Get().Find(productId);
  if (!product || !product->availableToPurchase) {
    MyDebug::Log(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
        "purchase");
    if (onDone) onDone(false);
    return;
  }
  MyDebug::Log("Purchasing product asychronously: '" + productId + "'");
  // The store may answer after this component is gone, so the failure callback holds a Ref and
  // tests it instead of capturing `this`. The success callback needs only the hub.
  Ref<Purchaser> self(this);
  LocalStore::Get().Purchase(
      productId,
      [onDone](const Product& p) {
        // The hub is told before onDone, so whatever the caller grants comes after the hub has
        // handled the purchase.
        if (MasterControl* hub = MasterControl::Instance.get()) hub->OnPurchased(p);
        if (onDone) onDone(true);
      },
      [self, onDone](const Product* p, PurchaseFailureReason reason) {
        if (Purchaser* me = self.get()) me->OnPurchaseFailed(p, reason);
        if (MasterControl* hub = MasterControl::Instance.get()) hub->OnFailedToPurchase(p, reason);
        if (onDone) onDone(false);
      });
}

void Purchaser::RestorePurchases() {
  if (!initialized_) {
    MyDebug::Log("RestorePurchases FAIL. Not initialized.");
    return;
  }
  MyDebug::Log("RestorePurchases FAIL. Not supported on this platform. Current = Linux");
}

std::vector<std::string> Purchaser::GetPrices() {
  // Rebuilt on each call in the store's product order, so a position in the list is also the id
  // that GetPrice takes.
  prices.clear();
  for (const Product& p : LocalStore::Get().Products()) {
    MyDebug::Log(p.id + ": " + p.price);
    prices.push_back(p.price);
  }
  return prices;
}

double Purchaser::GetPrice(int id) {
  const auto& products = LocalStore::Get().Products();
  if (id < 0 || static_cast<size_t>(id) >= products.size()) {
    MyDebug::LogError("GetPrice: no product at " + std::to_string(id));
    return 0.0;
  }
  const std::string& text = products[static_cast<size_t>(id)].price;
  // Skips a currency sign in front of the number: in "$2.99" the first digit is at index 1, and
  // strtod reads 2.99 from there and ignores text after the number.
  const size_t digit = text.find_first_of("0123456789");
  if (digit == std::string::npos) {
    MyDebug::LogError("GetPrice: cannot read \"" + text + "\"");
    return 0.0;
  }
  return std::strtod(text.c_str() + digit, nullptr);
}

void Purchaser::OnPurchaseFailed(const Product* product, PurchaseFailureReason reason) {
  // BuyProductID's failure callback passes the same reason to the hub right after this method, so
  // nothing is lost by returning early.
  if (reason == PurchaseFailureReason::DuplicateTransaction) return;  // the hub decides
  MyDebug::Log(MyDebug::Format(
      "OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
      std::vector<std::string>{product ? product->id : "", PurchaseFailureReasonName(reason)}
          .data(),
      2));
}

void MasterControlListenner::OnPurchased(const Product& product) {
  if (MasterControl* hub = MasterControl::Instance.get()) hub->OnPurchased(product);
}

void MasterControlListenner::OnFailedToPurchase(const Product* product,
                                                PurchaseFailureReason reason) {
  if (MasterControl* hub = MasterControl::Instance.get()) hub->OnFailedToPurchase(product, reason);
}

void MasterControlListenner::OpenURL(const std::string& link) {
  if (MasterControl* hub = MasterControl::Instance.get()) hub->OpenURL(link);
}

void MasterControlListenner::Restore() {
  if (Purchaser* purchaser = Purchaser::Instance.get()) purchaser->CheckRestore();
}

void MasterControlListenner::BuyRemoveAds() {
  MasterControl* hub = MasterControl::Instance.get();
  Purchaser* purchaser = Purchaser::Instance.get();
  // Without a hub, a purchaser or a first product key the press does nothing.
  if (hub && purchaser && !hub->productKeys.empty()) purchaser->BuyProductID(hub->productKeys[0]);
}

TOV_REGISTER_COMPONENT(Purchaser)
TOV_REGISTER_COMPONENT(MasterControlListenner)

}  // namespace tov
