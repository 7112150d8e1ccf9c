/*
 * Builds the scene that the level flow tests run in and restores the shared state afterwards.
 * SetUp first resets what lives outside the world (log, store, localization, content root), then
 * creates the services, the game scene with its controller, and the hidden panels, and links them
 * by hand where an asset would normally do it. Both trees are finished and one frame is run before
 * a test body starts. Tests then reach the objects through the fixture's pointers, and add a crowd
 * only when they need one.
 */
#include <source_dir.h>
#include "tests/game/levelflow/level_flow_fixture.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/feedback/localization.h"
#include "game/screens/panel_manager.h"

namespace tov::test {
namespace {

// Switches the object off before the component is added, so the panel starts hidden and a test
// that finds it active knows the flow opened it.
template <class T>
T* AddPanel(World& world, Transform* parent, const std::string& name) {
  GameObject* go = world.CreateForBuilding(name, parent);
  go->SetActive(false);
  return go->AddComponent<T>();
}

// Places the text on a child of the panel, so it is shown and hidden together with it.
Ref<Text> AddText(World& world, Component* panel, const std::string& name) {
  return Ref<Text>(world.CreateForBuilding(name, panel->transform())->AddComponent<Text>());
}

}  // namespace

void LevelFlowFixture::SetUp() {
  // These calls change static state that outlives a test, so they run before any object is created
  // that might read it.
  Log::ClearMemory();
  PlayerPrefs::UseFreshMemoryStore();
  Localization::SetEntries({});
  // Built from the source directory, so the level files are found whatever directory the tests are
  // started from.
  Resources::SetContentRoot(std::filesystem::path(TOVARIN_SOURCE_DIR) /
                            "tests/game/levelflow/data/content");

  GameObject* services = world.CreateForBuilding("MasterControl", nullptr);
  hub = services->AddComponent<MasterControl>();
  ads = world.CreateForBuilding("Ads", services->transform())->AddComponent<MasterAdsController>();
  analytics =
      world.CreateForBuilding("Firebase", services->transform())->AddComponent<FireBaseManager>();

  GameObject* scene = world.CreateForBuilding("GameScene", nullptr);
  app = scene->AddComponent<Controller>();
  wallet = scene->AddComponent<CoinManager>();
  GameObject* flow = world.CreateForBuilding("GameController", scene->transform());
  game = flow->AddComponent<GameController>();
  game->gameInfo.source = "built-in defaults";  // the fixture content has no tuning asset
  manager =
      world.CreateForBuilding("LevelManager", flow->transform())->AddComponent<LevelManager>();
  // The controller finds its levels through this reference, so it has to be set before the scene
  // is finished.
  game->levelManager.Reset(manager);

  GameObject* panels = world.CreateForBuilding("Panels", scene->transform());
  hud = AddPanel<GameUI>(world, panels->transform(), "GameUI");
  hud->challengeLevelText = AddText(world, hud, "Caption");
  hud->hintButton.Reset(world.CreateForBuilding("HintButton", hud->transform()));
  winScreen = AddPanel<ResultPanel>(world, panels->transform(), "ResultPanel");
  winScreen->coinText = AddText(world, winScreen, "Coins");
  winScreen->multiCoinText = AddText(world, winScreen, "DoubleCoins");
  failScreen = AddPanel<ResultPanelFail>(world, panels->transform(), "ResultPanelFail");
  endPanel = AddPanel<FinishEndlessPanel>(world, panels->transform(), "FinishEndlessPanel");
  endPanel->messageText = AddText(world, endPanel, "Message");
  ratePanel = AddPanel<RatePanel>(world, panels->transform(), "RatePanel");
  messagePanel = AddPanel<MessagePanel>(world, panels->transform(), "MessagePanel");
  messagePanel->messageText = AddText(world, messagePanel, "Message");
  messagePanel->titleText = AddText(world, messagePanel, "Title");
  hintPanel = AddPanel<HintPanel>(world, panels->transform(), "HintPanel");
  hintPanel->messageText = AddText(world, hintPanel, "Message");
  hintPanel->hintImg.Reset(
      world.CreateForBuilding("Picture", hintPanel->transform())->AddComponent<Image>());
  overHintPanel = AddPanel<OverHintPanel>(world, panels->transform(), "OverHintPanel");
  levelSelect = AddPanel<SelectLevelPanel>(world, panels->transform(), "SelectLevelPanel");
  panels->AddComponent<PanelManager>();

  // Finishing waits until the references above are set, and the services come before the scene
  // that uses them.
  world.FinishBuilding(services);
  world.FinishBuilding(scene);
  Step();
}

// Undoes the static settings a test may have changed, such as a time scale of 0, so they do not
// leak into other tests in the same process. Store and log are left alone because SetUp renews
// them.
void LevelFlowFixture::TearDown() {
  Resources::SetContentRoot({});
  Localization::SetEntries({});
  Time::SetTimeScale(1.0f);
}

// Gives null when no map is loaded or the map is of another type. PlayCopy checks for that, but
// tests that use the result directly must have set up a level first.
TangloLevelMap* LevelFlowFixture::Map() const {
  return dynamic_cast<TangloLevelMap*>(manager->selectedLevelMap.get());
}

PlayerController* LevelFlowFixture::AddCrowd(int n) {
  GameObject* go = world.CreateForBuilding("Crowd", nullptr);
  auto* crowd = go->AddComponent<PlayerController>();
  GameObject* container = world.CreateForBuilding("Members", go->transform());
  // The controller needs both the container and the member list; the loop fills them in the same
  // order, so the back of the list is the member added last.
  crowd->listTrans = container->transform();
  for (int i = 0; i < n; ++i) {
    GameObject* m = world.CreateForBuilding("Member" + std::to_string(i), container->transform());
    m->tag = "Character";
    crowd->listCharacters.emplace_back(m->AddComponent<PlayerCharacter>());
  }
  // Done after the loop, so the crowd is complete when it is finished. With n of 0 it is simply an
  // empty crowd.
  world.FinishBuilding(go);
  return crowd;
}

}  // namespace tov::test
