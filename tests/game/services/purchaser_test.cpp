// Buying and restoring the remove-ads product on the local store: the
// purchase sheet, receipts, duplicates, and the state without advertisements.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/services/local_store.h"
#include "tests/game/services/services_fixture.h"

namespace tov::test {
namespace {

// Buy runs a frame after the request so that the store's answer or the sheet has arrived when it
// returns. Message gives an empty string when the panel has no text label.
struct Store : ServicesWorld {
  using ServicesWorld::ServicesWorld;
  void Buy() {
    purchaser->BuyProductID("army_remove_ads");
    Step();
  }
  std::string Message() const { return message->messageText ? message->messageText->text : ""; }
};

TEST(Purchases, TheSheetAsksAndConfirmRemovesAdsAtOnce) {
  Store s;
  s.StepSeconds(5.0f);  // started, banner up
  ASSERT_TRUE(s.purchaser->IsInitialized());
  ASSERT_TRUE(s.banner->gameObject()->activeSelf());
  s.Buy();
  ASSERT_TRUE(Screens::Open(s.sheet));
  EXPECT_EQ(s.sheet->priceText->text, "$2.99");
  EXPECT_TRUE(PrefInfo::IsUsingAd()) << "nothing changes before the answer";
  ASSERT_TRUE(s.Tap(s.sheet, "Sheet/BuyButton"));
  s.Step();
  EXPECT_FALSE(PrefInfo::IsUsingAd());
  EXPECT_EQ(PlayerPrefs::GetInt("UserIAP", 0), 1);
  EXPECT_FALSE(s.banner->gameObject()->activeSelf()) << "the banner goes at once";
  EXPECT_FALSE(s.sdk->Network().BannerVisible());
  EXPECT_TRUE(Screens::Open(s.message));
  EXPECT_TRUE(LocalStore::Get().HasReceipt("army_remove_ads"));
  // With 100 levels and 99 games the pacing would let an advertisement through, so the refusal
  // below can come only from the purchase.
  ServicesWorld::SetUnlocked(100);
  s.ads->countGame = 99;
  EXPECT_FALSE(s.hub->ShowInterstitialAd(nullptr));
  // Analytics events wait about a second before they leave, so the count is read after two.
  s.StepSeconds(2.0f);
  EXPECT_EQ(s.Sent("PURCHASE_SUCCESS_REMOVEADS"), 1);
}

TEST(Purchases, CancelBuysNothingAndTheBackKeyCancelsToo) {
  Store s;
  s.Step(2);
  s.Buy();
  ASSERT_TRUE(s.Tap(s.sheet, "Sheet/CancelButton"));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.sheet));
  EXPECT_TRUE(PrefInfo::IsUsingAd());
  // A pending purchase left behind by a cancel would stand in the way of the next one, so both
  // ways of cancelling must clear it.
  EXPECT_FALSE(LocalStore::Get().HasPending());
  s.Buy();
  s.StepSeconds(1.2f);  // the back key is locked for a moment after a panel opens
  s.PressBack();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.sheet));
  EXPECT_FALSE(LocalStore::Get().HasPending());
  EXPECT_FALSE(LocalStore::Get().HasReceipt("army_remove_ads"));
  EXPECT_EQ(PlayerPrefs::GetInt("UserIAP", 0), 0);
}

TEST(Purchases, ASecondPurchaseIsAnsweredAsOwned) {
  ServicesSettings settings = ServicesWorld::TestSettings();
  // The store confirms by itself, so no tap on the sheet is needed.
  settings.storeAnswer = StoreAnswer::Confirm;
  Store s(settings);
  s.Step(2);
  s.Buy();
  ASSERT_FALSE(PrefInfo::IsUsingAd());
  // Ads come back on this device (a cleared store), the receipt stays.
  PlayerPrefs::UseFreshMemoryStore();
  // The purchase mark lived in the player store and is gone with it, while the receipt lives in
  // LocalStore. The next attempt is therefore reported as a duplicate, and that has to switch the
  // advertisements off again.
  ASSERT_TRUE(PrefInfo::IsUsingAd());
  s.Buy();
  EXPECT_FALSE(Screens::Open(s.sheet)) << "no second payment is asked for";
  EXPECT_FALSE(PrefInfo::IsUsingAd()) << "the duplicate counts as the purchase";
}

TEST(Purchases, RestoreWithAndWithoutAReceiptAndBeforeTheStoreStarted) {
  // The process number in the name keeps test runs at the same time apart, and a folder left by an
  // earlier run is removed first.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tovarin-receipts-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  {
    Store s;
    // The constructor has run a single frame, which isn't enough for the purchaser to start. A
    // restore at this point must stay silent rather than claim there is nothing to restore.
    s.purchaser->CheckRestore();  // the purchaser has not started yet
    EXPECT_FALSE(Screens::Open(s.message));
    s.Step(2);
    s.purchaser->CheckRestore();
    EXPECT_TRUE(Screens::Open(s.message));
    EXPECT_EQ(s.Message(), "Nothing to restore");
    EXPECT_TRUE(PrefInfo::IsUsingAd());
  }
  {
    ServicesSettings settings = ServicesWorld::TestSettings();
    settings.storeAnswer = StoreAnswer::Confirm;
    Store s(settings);
    // Set after the world is built, because its constructor resets LocalStore, and before the
    // purchase, so that the receipt reaches the file.
    LocalStore::Get().SetReceiptFile((folder / "receipts.json").string());
    s.Step(2);
    s.Buy();
    ASSERT_FALSE(PrefInfo::IsUsingAd());
  }
  {
    // Reinstalled: a fresh player store, the platform's receipts kept.
    Store s;
    ASSERT_TRUE(PrefInfo::IsUsingAd());
    // The previous world reset the store in memory when it was destroyed, so the receipt can come
    // back only from this file.
    LocalStore::Get().SetReceiptFile((folder / "receipts.json").string());
    s.Step(2);
    MasterControlListenner listener;
    listener.Restore();
    EXPECT_FALSE(PrefInfo::IsUsingAd());
    EXPECT_TRUE(Screens::Open(s.message));
    EXPECT_NE(s.Message(), "Nothing to restore");
  }
  std::filesystem::remove_all(folder);
}

TEST(Purchases, OtherProductsOnlyMarkTheBuyer) {
  Store s;
  s.Step(2);
  // Another product marks the player as a buyer but leaves the advertisements on and opens no
  // message.
  s.hub->OnPurchased("some_other_product");
  EXPECT_EQ(PlayerPrefs::GetInt("UserIAP", 0), 1);
  EXPECT_TRUE(PrefInfo::IsUsingAd());
  EXPECT_FALSE(Screens::Open(s.message));
  // A duplicate failure of another product, or without a receipt, is ignored.
  Product other{"army_remove_ads"};
  s.hub->OnFailedToPurchase(&other, PurchaseFailureReason::DuplicateTransaction);
  s.hub->OnFailedToPurchase(nullptr, PurchaseFailureReason::DuplicateTransaction);
  EXPECT_TRUE(PrefInfo::IsUsingAd());
}

}  // namespace
}  // namespace tov::test
