/*
 * Builds the whole service hub, its panels and overlays on top of the screens fixture and takes
 * the global state apart again afterwards. The constructor first installs the manual clock and the
 * scripted network and clears the store and the analytics, then builds the hub and looks up its
 * parts, and finally finishes the objects, initialises the screen manager and runs one frame. The
 * remaining methods move the clock, set progress, tap buttons and count sent events.
 */
#include "tests/game/services/services_fixture.h"

#include <algorithm>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/services/analytics_service.h"
#include "game/services/local_store.h"
#include "game/services/service_hub_builder.h"

namespace tov::test {

TOV_REGISTER_COMPONENT(AfterAdPanel)

ServicesSettings ServicesWorld::TestSettings() {
  ServicesSettings s = ServicesSettings::Load();  // the shipped file
  // Overrides what would make a test depend on its surroundings: the store waits for a tap, and no
  // remote source or data folder is used.
  s.storeAnswer = StoreAnswer::Ask;
  s.adAnswers = LocalAdAnswers{};
  s.remoteConfigFile.clear();
  s.remoteConfigUrl.clear();
  s.dataFolder.clear();
  return s;
}

ServicesWorld::ServicesWorld(ServicesSettings settings, Options options) {
  auto manual = std::make_unique<ManualClock>();
  clock = manual.get();
  AppClock::Set(std::move(manual));
  Network::Set(&net);
  // These are shared by the whole process, so leftovers from another test must go before the hub
  // is built and can read them.
  LocalStore::Get().Reset();
  AnalyticsService::Get().Clear();
  AnalyticsService::Get().SetDependenciesAvailable(true);
  AnalyticsService::Get().SetLogFile("");

  hub = BuildServiceHub(world, settings, options.withNetwork);
  GameObject* hubObject = hub->gameObject();
  ads = hubObject->GetComponentInChildren<MasterAdsController>(true);
  sdk = hubObject->GetComponentInChildren<MaxSdkController>(true);
  purchaser = hubObject->GetComponentInChildren<Purchaser>(true);
  firebase = hubObject->GetComponentInChildren<FireBaseManager>(true);

  sheet = BuildPurchasePanel(world, panelsRoot);
  if (options.withCard) card = BuildAdCardPanel(world, panelsRoot);
  banner = BuildAdBanner(world, canvas->transform());
  waiting = BuildWaitingOverlay(world, canvas->transform());

  // Finishing starts after every object has been built, with the hub first, and the manager is
  // initialised last of all.
  world.FinishBuilding(hubObject);
  world.FinishBuilding(sheet->gameObject());
  if (card) world.FinishBuilding(card->gameObject());
  world.FinishBuilding(banner->gameObject());
  world.FinishBuilding(waiting->gameObject());
  manager->Init();
  Step();
}

ServicesWorld::~ServicesWorld() {
  // The scripted network is a member and is destroyed right after this body, so the global pointer
  // to it must be dropped here.
  Network::Set(nullptr);
  AppClock::Set(nullptr);
  LocalStore::Get().Reset();
  AnalyticsService::Get().Clear();
}

void ServicesWorld::Advance(double seconds) {
  // Whole milliseconds: 1.5 seconds gives 1500, and anything below a millisecond is cut off.
  clock->Advance(DateTime::Duration(static_cast<long long>(seconds * 1000.0)));
}

void ServicesWorld::SetUnlocked(int levels) {
  PrefInfo::SetTotalUnlockedLevel(levels, GameMode::Mode0);
}

bool ServicesWorld::Tap(const Component* panel, const std::string& path) {
  Button* b = ButtonOf(panel, path);
  // False when the button is missing, hidden by itself or a parent, or doesn't accept the click,
  // so a test can't press what a player couldn't see.
  return b && b->gameObject()->activeInHierarchy() && b->Click();
}

int ServicesWorld::Sent(const std::string& name) const {
  const auto& sent = AnalyticsService::Get().sent();
  return static_cast<int>(std::count(sent.begin(), sent.end(), name));
}

}  // namespace tov::test
