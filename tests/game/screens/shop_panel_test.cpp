// The skin shop and the coin shop on the real game scene: buying, the
// advertisement skins, the store's coin packs, where the shops open from and
// what the next run's crowd wears.
#include "game/screens/shop_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/store/player_prefs.h"
#include "game/economy/coin_manager.h"
#include "game/economy/pref_info.h"
#include "game/economy/skin_state.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_controller.h"
#include "game/run/player_controller.h"
#include "game/screens/coin_shop_panel.h"
#include "game/screens/game_ui.h"
#include "game/screens/home.h"
#include "game/screens/message_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/purchase_panel.h"
#include "game/services/fire_base_manager.h"
#include "game/services/local_store.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"
#include "game/services/purchaser.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

// A null component counts as closed, so a panel that was never created also satisfies
// EXPECT_FALSE(Open(...)). Checking the hierarchy means that a panel under an inactive parent is
// closed too.
bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

// The first skin of the catalogue that matches.
int FirstSkin(bool ads, int minimum) {
  // Id 0 is left out because it is the skin worn from the start. The minimum is measured in
  // advertisements for an ad skin and in coins otherwise, so FirstSkin(true, 2) finds one that
  // needs at least two advertisements.
  const auto& skins = ItemList::Shipped().skinList;
  for (const Item& s : skins)
    if (s.id != 0 && s.isAds == ads && (ads ? s.totalAds : s.price) >= minimum) return s.id;
  // Callers use the id as an index into skinList and shop->buttons. Check that it is positive
  // before casting, since -1 cast to size_t becomes a huge index.
  return -1;
}

// GoogleTest builds a new fixture for each test, so each one loads the scenes again over empty
// preferences. The tests press the real buttons, step the game so the effects settle, then read
// the result from the preferences, the slots and the analytics log.
struct ShopTest : ::testing::Test {
  ShopTest() {
    // Waits up to 20 seconds of game time for both the home screen and the store. The shop is
    // opened from home and the coin packs need an initialised purchaser, so starting a test sooner
    // would break either path.
    EXPECT_TRUE(game.StepUntil(
        [] {
          return Home::Instance && Home::Instance->gameObject()->activeSelf() &&
                 Purchaser::Instance && Purchaser::Instance->IsInitialized();
        },
        20.0f));
    shop = ShopPanel::Instane.get();
    hub = MasterControl::Instance.get();
    // Rewarded requests are answered by the hub's stand-in, as each test forces.
    if (hub) {
      hub->adsController.Reset();
      hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
    }
  }
  // The wallet holds the balance while the game runs.
  static void SetCoins(int coins) {
    if (CoinManager* wallet = CoinManager::Instance.get())
      wallet->UpdateCoin(coins);
    else
      PrefInfo::SetCoin(coins);
  }
  // The slot is looked up again on each call because its meaning follows the open tab: the index
  // is a skin id among the skins and a coinList position after ShowStore(). There is no bounds
  // check.
  ShopButton* Slot(int id) { return shop->buttons[static_cast<size_t>(id)].get(); }
  void OpenFromHome() {
    Home::Instance->OnClickShop();
    game.Step();
  }
  // Counts exact name matches. Without analytics the answer is 0, so a test expecting an event
  // fails instead of dereferencing null.
  static int Logged(const std::string& name) {
    const FireBaseManager* analytics = FireBaseManager::Instance.get();
    if (!analytics) return 0;
    const auto& e = analytics->loggedEvents;
    return static_cast<int>(std::count(e.begin(), e.end(), name));
  }

  // The comma operator runs both resets before "Loader" reaches the AppScenes constructor, so the
  // scenes never read preferences or language left by an earlier test. This member is also built
  // before the constructor body, which already steps it.
  AppScenes game{(PlayerPrefs::UseFreshMemoryStore(), Localization::Reset(), "Loader")};
  ShopPanel* shop = nullptr;
  MasterControl* hub = nullptr;
};

// A balance equal to the price is the upper side of the boundary: the purchase must accept
// equality and leave exactly 0. The next test covers the lower side with one coin less.
TEST_F(ShopTest, ASkinBoughtWithExactlyItsPriceIsOwnedAndWornAtOnce) {
  ASSERT_NE(shop, nullptr);
  const int id = FirstSkin(false, 1);
  ASSERT_GT(id, 0);
  const int price = ItemList::Shipped().skinList[static_cast<size_t>(id)].price;
  SetCoins(price);
  OpenFromHome();
  ASSERT_TRUE(Open(shop));
  EXPECT_FALSE(Slot(id)->isUnlocked);
  EXPECT_EQ(Slot(id)->priceText->text, std::to_string(price) + "<sprite=0>");

  Slot(id)->OnClickBuyBtn();
  game.Step();
  EXPECT_EQ(PrefInfo::GetCoin(), 0);
  EXPECT_TRUE(PrefInfo::IsUnlocked(id, 0));
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), id);
  // The event number is one-based while ids start at 0, so buying skin 1 logs CHARACTER_UNLOCK_2.
  EXPECT_EQ(Logged("CHARACTER_UNLOCK_" + std::to_string(id + 1)), 1);
  // The slot shows it owned and worn, the lock gone, the starting skin no longer worn.
  EXPECT_TRUE(Slot(id)->isUnlocked);
  EXPECT_TRUE(Slot(id)->selected());
  EXPECT_EQ(Slot(id)->priceText->text, Localization::Get("/Shop/Selected", "Selected"));
  EXPECT_FALSE(Slot(id)->iconImg->gameObject()->activeSelf());
  EXPECT_EQ(Slot(0)->priceText->text, Localization::Get("/Shop/Select", "Select"));
  // The preview names skins by the same one-based number, as text.
  EXPECT_EQ(shop->heroAni->currentSkin, std::to_string(id + 1));
  EXPECT_FALSE(Open(MessagePanel::Instance.get()));
}

TEST_F(ShopTest, OneCoinTooFewSaysNotEnoughAndTakesNothing) {
  const int id = FirstSkin(false, 1);
  const int price = ItemList::Shipped().skinList[static_cast<size_t>(id)].price;
  SetCoins(price - 1);
  OpenFromHome();
  Slot(id)->OnClickBuyBtn();
  game.Step();
  MessagePanel* box = MessagePanel::Instance.get();
  ASSERT_TRUE(Open(box));
  EXPECT_EQ(box->messageText->text, Localization::Get("/Shop/NotEnoughMoney", "Not enough coins!"));
  EXPECT_EQ(PrefInfo::GetCoin(), price - 1);
  EXPECT_FALSE(PrefInfo::IsUnlocked(id, 0));
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 0);
  // Stronger than reading the skin as locked: the failed purchase must not have written any lock
  // entry at all.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefInfo::LockKey(id, 0)));
  EXPECT_EQ(shop->heroAni->currentSkin, std::to_string(id + 1)) << "it is still previewed";
}

TEST_F(ShopTest, AnAdvertisementSkinUnlocksOnItsLastAdvertisementAndNotBefore) {
  const int id = FirstSkin(true, 2);
  ASSERT_GT(id, 0);
  // With a total of 3, the loop watches two advertisements and checks progress 1 and 2, the
  // refusal leaves it at 2, and the third granted one unlocks the skin.
  const int total = ItemList::Shipped().skinList[static_cast<size_t>(id)].totalAds;
  OpenFromHome();
  for (int watched = 1; watched < total; ++watched) {
    Slot(id)->OnClickBuyBtn();
    game.Step();
    EXPECT_FALSE(PrefInfo::IsUnlocked(id, 0)) << "after " << watched;
    // Progress is kept in the preferences under the zero-based id, unlike the event and preview
    // names.
    EXPECT_EQ(PlayerPrefs::GetInt("SkinAds" + std::to_string(id)), watched);
    EXPECT_EQ(Slot(id)->priceText->text, ShopButton::AdsProgress(watched, total));
  }
  // A refused advertisement counts nothing.
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Refuse;
  Slot(id)->OnClickBuyBtn();
  game.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("SkinAds" + std::to_string(id)), total - 1);
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  Slot(id)->OnClickBuyBtn();
  game.Step();
  EXPECT_TRUE(PrefInfo::IsUnlocked(id, 0));
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), id);
  // One event for each granted advertisement, including the last. The refused one would make this
  // total + 1 if it were logged.
  EXPECT_EQ(Logged("ADS_REWARD_UNLOCK_CHARACTER"), total);
  EXPECT_EQ(Slot(id)->priceText->text, Localization::Get("/Shop/Selected", "Selected"));
}

TEST_F(ShopTest, TappingALockedSkinOnlyPreviewsItAndAnOwnedOneIsWorn) {
  OpenFromHome();
  Slot(3)->OnSelected();
  EXPECT_EQ(shop->heroAni->currentSkin, "4");
  EXPECT_TRUE(Slot(3)->selected());
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 0);
  // This writes the unlock straight to the preferences, behind the shop's back. The skin tab is
  // activated again before the tap so that slot 2 can pick up its new state.
  PrefInfo::SetUnlocked(2, true, 0);
  shop->ActiveTab(0);
  Slot(2)->OnSelected();
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 2);
  EXPECT_EQ(shop->currentButton.get(), Slot(2));
}

TEST_F(ShopTest, AStoreCoinPackGoesThroughThePurchaseSheetBoughtOrCancelled) {
  // With Ask the store leaves a purchase pending until Confirm() or Cancel(), which lets the test
  // look at the open sheet in between.
  LocalStore::Get().SetAnswer(StoreAnswer::Ask);
  OpenFromHome();
  shop->ShowStore();
  const Item& pack = ItemList::Shipped().coinList.at(0);
  ASSERT_TRUE(Slot(0)->isConsume);
  EXPECT_EQ(Slot(0)->priceText->text, pack.storePrice);
  EXPECT_FALSE(Open(Slot(1)->model.get())) << "a product shows no hero";

  // A balance other than 0 lets the cancelled purchase show that it neither pays nor resets the
  // wallet.
  SetCoins(10);
  Slot(0)->OnSelected();
  game.Step();
  ASSERT_TRUE(Open(PurchasePanel::Instance.get()));
  EXPECT_EQ(LocalStore::Get().PendingId(), pack.name);
  LocalStore::Get().Cancel();
  game.Step();
  EXPECT_EQ(PrefInfo::GetCoin(), 10) << "a cancelled purchase brings nothing";

  // The second round proves that the pack is consumable and that rewards add up: 10 becomes 10 +
  // rewardCoins, then 10 + 2 * rewardCoins.
  for (int bought = 1; bought <= 2; ++bought) {  // bought again and again
    Slot(0)->OnSelected();
    game.Step();
    ASSERT_TRUE(LocalStore::Get().HasPending());
    LocalStore::Get().Confirm();
    game.Step();
    EXPECT_EQ(PrefInfo::GetCoin(), 10 + bought * pack.rewardCoins);
  }
  // Still 1 after two purchases, so this is a flag and not a counter.
  EXPECT_EQ(PlayerPrefs::GetInt("UserIAP"), 1);
  // A receipt is kept for lasting products; a pack that left one would count as already owned.
  EXPECT_FALSE(LocalStore::Get().HasReceipt(pack.name));
  EXPECT_TRUE(PrefInfo::IsUsingAd()) << "a coin pack is not the ad removal";
}

TEST_F(ShopTest, TheFreeCoinsComeAfterAnEarnedAdvertisementOnly) {
  OpenFromHome();
  EXPECT_EQ(shop->freeCoinText->text, "+100<sprite=0>");
  SetCoins(5);
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Refuse;
  shop->OnClickFreeCoin();
  game.Step();
  EXPECT_EQ(PrefInfo::GetCoin(), 5);
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  shop->OnClickFreeCoin();
  game.Step();
  EXPECT_EQ(PrefInfo::GetCoin(), 105);
  // Two taps but one event, because only the earned advertisement is logged.
  EXPECT_EQ(Logged("ADS_REWARD_FREECOIN_SHOP"), 1);
}

TEST_F(ShopTest, TheShopReopensOnTheSkinsWithTheWornSkinOnShow) {
  PrefInfo::SetUnlocked(2, true, 0);
  PrefInfo::SetCurrentSkin(2, 0);
  OpenFromHome();
  // Leaves the shop on the other tab, so that reopening on type 0 has to come from the opening
  // itself and not from the tab last used.
  shop->ShowStore();
  shop->Close();
  // Closing takes some time, and the shop is opened again only after it has finished.
  game.StepSeconds(0.6f);
  OpenFromHome();
  EXPECT_EQ(shop->type, 0);
  EXPECT_EQ(shop->skinNameText->text, ShopPanel::SkinName(ItemList::Shipped().skinList[2]));
  EXPECT_EQ(shop->heroAni->currentSkin, "3");
  EXPECT_TRUE(Slot(2)->selected());
  EXPECT_TRUE(Open(Slot(2)->model.get()));
}

TEST_F(ShopTest, ClosingTheShopReturnsHomeAndThePreviewStageGoesAway) {
  OpenFromHome();
  EXPECT_FALSE(Home::Instance->gameObject()->activeSelf());
  // The pointer is taken while the shop is open and used again after closing, to check that this
  // same camera has stopped drawing.
  Camera* eye = shop->heroAni->camera();
  ASSERT_NE(eye, nullptr);
  EXPECT_TRUE(eye->isActiveAndEnabled());
  EXPECT_LT(eye->rect.z, 1.0f) << "the preview draws only into its window";
  shop->Close();
  game.StepSeconds(0.6f);
  EXPECT_FALSE(Open(shop));
  EXPECT_TRUE(Home::Instance->gameObject()->activeSelf());
  EXPECT_FALSE(eye->isActiveAndEnabled());
}

TEST_F(ShopTest, ThePauseShopKeepsTheRunFrozenAndComesBackToThePause) {
  Home::Instance->LetPlay();
  game.StepSeconds(1.0f);
  GameUI::Instance->OpenPause();
  game.Step();
  PausePanel* pause = PausePanel::Instance.get();
  ASSERT_TRUE(Open(pause));
  pause->GoToShop();
  game.StepSeconds(0.6f);
  ASSERT_TRUE(Open(shop));
  EXPECT_FALSE(Open(pause));
  EXPECT_FALSE(Open(GameUI::Instance.get())) << "nothing of the run shows through the windows";
  EXPECT_EQ(Time::timeScale(), 0.0f);
  shop->Close();
  // The time scale is still 0 here, so the closing must finish without scaled time or the pause
  // panel would never come back.
  game.StepSeconds(0.6f);
  EXPECT_TRUE(Open(pause));
  EXPECT_TRUE(Open(GameUI::Instance.get()));
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(ShopTest, TheNextRunsCrowdWearsTheSelectedSkin) {
  const int id = FirstSkin(false, 1);
  // Far more than needed, as the price is not what this test is about.
  SetCoins(100000);
  OpenFromHome();
  Slot(id)->OnClickBuyBtn();
  shop->Close();
  game.StepSeconds(0.6f);
  const SkinLook look = ItemList::Shipped().skinList[static_cast<size_t>(id)].look;
  GameController::Instance->SetUp(2, GameMode::Mode0, false, false);
  ASSERT_TRUE(game.StepUntil([] { return PlayerController::Instance != nullptr; }, 3.0f));
  game.StepSeconds(0.5f);
  PlayerController* crowd = PlayerController::Instance.get();
  // Checks a member added later as well as those present at the start, since each has to receive
  // the look.
  crowd->AddCharacter();  // one more member from the pool, as a gate adds them
  int dressed = 0;
  for (const Ref<PlayerCharacter>& member : crowd->listCharacters) {
    ASSERT_TRUE(member);
    // The argument true includes inactive children, so a hidden hero mesh with the wrong colour is
    // found too.
    for (const MeshRenderer* r :
         member->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
      // Only the hero mesh is expected to carry the skin's colour; other meshes on a member keep
      // their own.
      if (r->mesh != render::MeshKind::Hero) continue;
      EXPECT_EQ(r->color, look.color);
      ++dressed;
    }
  }
  // Without this count the loop would also pass if it met no hero mesh at all. Two stands for a
  // starting member and the added one.
  EXPECT_GE(dressed, 2);
}

TEST_F(ShopTest, TheCoinShopGivesAHintForAnAdvertisementAndGoesHome) {
  CoinShopPanel* coins = CoinShopPanel::Instance.get();
  ASSERT_NE(coins, nullptr);
  // The coin shop is opened directly here, so home is switched off by hand. Otherwise the last
  // check, that closing brings home back, would prove nothing.
  Home::Instance->Deactive();
  coins->SetUp();
  game.Step();
  ASSERT_TRUE(Open(coins));
  // A new player may already hold hints, so the reward is measured against this count.
  const int hints = PrefInfo::TotalHint();
  coins->WatchAds();
  game.Step();
  EXPECT_EQ(PrefInfo::TotalHint(), hints + 1);
  EXPECT_EQ(Logged("REWARDAD_SHOP"), 1);
  ASSERT_TRUE(Open(MessagePanel::Instance.get()));
  EXPECT_EQ(MessagePanel::Instance->messageText->text,
            Localization::Get("/Common/YouReceived", "You received a hint!"));
  MessagePanel::Instance->Close();
  ASSERT_FALSE(coins->coinButtons.empty());
  EXPECT_EQ(coins->coinButtons[0]->priceText->text, ItemList::Shipped().coinList[0].storePrice);
  coins->Close();
  game.StepSeconds(0.6f);
  EXPECT_FALSE(Open(coins));
  EXPECT_TRUE(Home::Instance->gameObject()->activeSelf());
}

}  // namespace
}  // namespace tov
