/*
 * Extends the plain screens scene with the win, fail, out-of-lives and rate panels, the wallet,
 * and a service hub with advertisements and analytics below it. The base constructor has already
 * made the world and the panels' root, so this one adds its objects there, finishes them, and has
 * the manager initialise the late panels before one frame is stepped. The helpers then let a test
 * act and look by path.
 */
#include "tests/game/screens/result_screens_fixture.h"

#include <algorithm>

#include "game/screens/heart_panel_view.h"
#include "game/screens/panel_views.h"

namespace tov::test {

ResultScreens::ResultScreens() {
  GameObject* hubObject = world.CreateForBuilding("MasterControl", nullptr);
  hub = hubObject->AddComponent<MasterControl>();
  // Held answers keep an offer pending until the test decides it. A test that wants another
  // behaviour changes this field before it sends a request.
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Hold;
  // The advertisement and analytics objects are children of the hub's object, so finishing that
  // one below covers them too.
  ads = world.CreateForBuilding("Ads", hubObject->transform())->AddComponent<MasterAdsController>();
  analytics =
      world.CreateForBuilding("FireBase", hubObject->transform())->AddComponent<FireBaseManager>();
  wallet = world.CreateForBuilding("Wallet", nullptr)->AddComponent<CoinManager>();

  win = BuildResultPanel(world, panelsRoot);
  fail = BuildResultPanelFail(world, panelsRoot);
  hearts = BuildHeartPanel(world, panelsRoot);
  // Built by hand instead of by its view builder: it has an animator and the component, but no
  // stars or buttons to tap.
  GameObject* rateObject = world.CreateForBuilding("RatePanel", panelsRoot);
  rateObject->SetActive(false);
  AddPanelAnimator(rateObject);
  rate = rateObject->AddComponent<RatePanel>();

  world.FinishBuilding(hubObject);
  world.FinishBuilding(wallet->gameObject());
  world.FinishBuilding(win->gameObject());
  world.FinishBuilding(fail->gameObject());
  world.FinishBuilding(hearts->gameObject());
  world.FinishBuilding(rateObject);
  manager->Init();  // the panels built after the manager woke
  Step();
}

bool ResultScreens::Tap(const Component* panel, const std::string& path) {
  Button* button = ButtonOf(panel, path);
  return button && button->gameObject()->activeInHierarchy() && button->Click();
}

// A missing object or text yields a marker naming the path, so a failed comparison shows which
// path was wrong.
std::string ResultScreens::TextAt(const Component* panel, const std::string& path) const {
  Transform* t = panel->transform()->Find(path);
  Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
  return text ? text->text : "(no text at " + path + ")";
}

int ResultScreens::Events(const std::string& name) const {
  return static_cast<int>(
      std::count(analytics->loggedEvents.begin(), analytics->loggedEvents.end(), name));
}

}  // namespace tov::test
