#pragma once
// A canvas with the panel manager, the back-key controller, the three
// general panels built by their view builders, the HUD, two plain panels
// that count what reaches them, and the level play controller whose canTap
// the panels switch. Frames are 1/16 s, so times add up exactly.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/game_ui.h"
#include "game/screens/message_panel.h"
#include "game/screens/panel_manager.h"
#include "game/screens/quit_panel.h"
#include "game/screens/ui_no_internet_panel.h"

namespace tov::test {

// A panel with the default behaviour that counts the calls it gets.
class CountingPanel : public Panel {
 public:
  int postInits = 0, backs = 0, closes = 0, deactives = 0;

  void Deactive() override {
    ++deactives;
    Panel::Deactive();
  }
  void Close() override {
    ++closes;
    Panel::Close();
  }
  void PostInit() override { ++postInits; }
  void OnBack() override {
    ++backs;
    Panel::OnBack();
  }

  static void Reflect(TypeBuilder<CountingPanel>& t) { t.Base<Panel>(); }
};

struct Screens {
  static constexpr float kFrame = 1.0f / 16.0f;

  Screens();
  ~Screens();

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Escape goes down in the next frame, which this steps.
  void PressBack();
  // Lets a closing panel's "Close" clip run to its end.
  void FinishClosing() { StepSeconds(0.5f); }

  static bool Open(const Component* c) { return c && c->gameObject()->activeSelf(); }
  static Button* ButtonOf(const Component* panel, const std::string& path);
  CountingPanel* AddCountingPanel(const std::string& name);

  World world;
  GameObject* canvas = nullptr;
  Transform* panelsRoot = nullptr;  // the panel manager's object
  BackButtonController* back = nullptr;
  GameController* game = nullptr;
  PanelManager* manager = nullptr;
  GameUI* hud = nullptr;
  MessagePanel* message = nullptr;
  QuitPanel* quit = nullptr;
  UINoInternetPanel* noInternet = nullptr;
  CountingPanel* panelA = nullptr;
  CountingPanel* panelB = nullptr;
};

}  // namespace tov::test
