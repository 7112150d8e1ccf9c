#pragma once
// The screens fixture with the whole service hub under it: the pacing with
// the local test network's adapter, the purchaser, the analytics and remote
// configuration, the purchase sheet, the banner strip and the please-wait
// overlay; on a scripted network and a manual clock. Frames are 1/16 s.
#include "engine/core/app_clock.h"
#include "engine/net/network.h"
#include "game/screens/ad_views.h"
#include "game/screens/purchase_views.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"
#include "game/services/max_sdk_controller.h"
#include "game/services/purchaser.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {

struct ServicesWorld : Screens {
  struct Options {
    bool withCard = false;    // the advertisement card in the panels
    bool withNetwork = true;  // the adapter under the pacing
  };
  // Settings with no host, no remote source and a 1 s load / 5 s card.
  static ServicesSettings TestSettings();

  ServicesWorld() : ServicesWorld(TestSettings(), Options()) {}
  explicit ServicesWorld(ServicesSettings settings)
      : ServicesWorld(std::move(settings), Options()) {}
  ServicesWorld(ServicesSettings settings, Options options);
  ServicesWorld(const ServicesWorld&) = delete;
  ~ServicesWorld();

  // Moves the wall clock only (no frames).
  void Advance(double seconds);
  // Unlocked levels of the main family.
  static void SetUnlocked(int levels);
  int Sent(const std::string& name) const;
  // Taps a button of a panel by its path under the panel ("Sheet/BuyButton").
  bool Tap(const Component* panel, const std::string& path);

  ScriptedNetwork net;
  ManualClock* clock = nullptr;
  MasterControl* hub = nullptr;
  MasterAdsController* ads = nullptr;
  MaxSdkController* sdk = nullptr;
  Purchaser* purchaser = nullptr;
  FireBaseManager* firebase = nullptr;
  PurchasePanel* sheet = nullptr;
  AdCardPanel* card = nullptr;
  AdPanel* banner = nullptr;
  WaitingOverlay* waiting = nullptr;
};

// A panel that counts ShowAfterAd.
class AfterAdPanel : public Panel {
 public:
  int afterAds = 0;
  void ShowAfterAd() override { ++afterAds; }
  void PostInit() override {}
  static void Reflect(TypeBuilder<AfterAdPanel>& t) { t.Base<Panel>(); }
};

}  // namespace tov::test
