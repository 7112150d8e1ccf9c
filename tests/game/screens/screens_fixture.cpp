/*
 * Sets up the scene the screen tests share and cleans up the process-wide state they touch. The
 * constructor resets the log, the stored preferences and the quit hook, builds the controllers and
 * the canvas with its panels, finishes each root and steps one frame, so a test starts with a
 * scene that is already running. The destructor puts back the static state that would otherwise
 * reach the next test.
 */
#include "tests/game/screens/screens_fixture.h"

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/localization.h"
#include "game/screens/panel_views.h"

namespace tov::test {

TOV_REGISTER_COMPONENT(CountingPanel)

Screens::Screens() {
  Log::ClearMemory();
  PlayerPrefs::UseFreshMemoryStore();
  QuitPanel::quitApplication = nullptr;

  GameObject* flow = world.CreateForBuilding("GameController", nullptr);
  game = flow->AddComponent<GameController>();
  game->gameInfo.source = "built-in defaults";
  back = world.CreateForBuilding("BackButtonController", nullptr)
             ->AddComponent<BackButtonController>();

  canvas = world.CreateForBuilding("Canvas", nullptr);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  GameObject* panels = world.CreateForBuilding("Panels", canvas->transform());
  panels->AddComponent<RectTransform>()->StretchToParent();
  // Has to be set before the counting panels are added, because AddCountingPanel uses it as their
  // parent.
  panelsRoot = panels->transform();

  GameObject* hudObject = world.CreateForBuilding("GameUI", panels->transform());
  hudObject->SetActive(false);
  hud = hudObject->AddComponent<GameUI>();
  message = BuildMessagePanel(world, panels->transform());
  quit = BuildQuitPanel(world, panels->transform());
  noInternet = BuildNoInternetPanel(world, panels->transform());
  panelA = AddCountingPanel("PanelA");
  panelB = AddCountingPanel("PanelB");
  // The manager joins when its children are already in place. A panel added after this constructor
  // needs another Init of the manager, or one of its own.
  manager = panels->AddComponent<PanelManager>();

  world.FinishBuilding(flow);
  world.FinishBuilding(back->gameObject());
  // Finishing the canvas covers the panels' object and everything below it, the manager included.
  world.FinishBuilding(canvas);
  Step();
}

Screens::~Screens() {
  Localization::SetEntries({});
  QuitPanel::quitApplication = nullptr;
  // A test may end while the pause holds the scale at 0, and the next scene would then start
  // frozen.
  Time::SetTimeScale(1.0f);
}

CountingPanel* Screens::AddCountingPanel(const std::string& name) {
  GameObject* go = world.CreateForBuilding(name, panelsRoot);
  go->SetActive(false);
  AddPanelAnimator(go);
  return go->AddComponent<CountingPanel>();
}

void Screens::PressBack() {
  world.GetSystem<InputState>()->TapKey(Key::Escape);
  Step();
}

// Answers null both for a path that leads nowhere and for an object without a button.
Button* Screens::ButtonOf(const Component* panel, const std::string& path) {
  Transform* t = panel->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

}  // namespace tov::test
