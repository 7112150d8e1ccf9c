#pragma once
// The screens fixture with the win and the fail screen built by their view
// builders, the out-of-lives panel, a rate prompt, the wallet, and the
// service hub whose rewarded requests wait for the test's answer.
#include <string>

#include "engine/ui/text.h"
#include "game/economy/coin_manager.h"
#include "game/screens/heart_panel.h"
#include "game/screens/rate_panel.h"
#include "game/screens/result_panel_views.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {

struct ResultScreens : Screens {
  ResultScreens();

  // Taps a button of a panel by its path under the panel ("Frame/NextButton").
  bool Tap(const Component* panel, const std::string& path);
  std::string TextAt(const Component* panel, const std::string& path) const;
  int Events(const std::string& name) const;
  int Interstitials() const { return ads->interstitialRequests; }

  ResultPanel* win = nullptr;
  ResultPanelFail* fail = nullptr;
  HeartPanel* hearts = nullptr;  // the out-of-lives panel
  RatePanel* rate = nullptr;
  MasterControl* hub = nullptr;
  MasterAdsController* ads = nullptr;
  FireBaseManager* analytics = nullptr;
  CoinManager* wallet = nullptr;
};

}  // namespace tov::test
