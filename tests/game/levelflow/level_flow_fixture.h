#pragma once
// A game scene for the level flow built in code: the level play controller
// with its catalogue, the service hub, analytics, the wallet, the effect
// manager and the screens the flow opens. Levels come from the small level
// files under tests/game/levelflow/data/content.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/text.h"
#include "game/economy/coin_manager.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/level_map.h"
#include "game/run/player_controller.h"
#include "game/screens/finish_endless_panel.h"
#include "game/screens/game_ui.h"
#include "game/screens/hint_panel.h"
#include "game/screens/message_panel.h"
#include "game/screens/over_hint_panel.h"
#include "game/screens/rate_panel.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_fail.h"
#include "game/screens/select_level_panel.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"

namespace tov::test {

class LevelFlowFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override;
  void TearDown() override;

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  // The loaded map and its current play copy.
  TangloLevelMap* Map() const;
  GameObject* PlayCopy() const { return Map() ? Map()->content.get() : nullptr; }

  // A crowd of n members standing in the game scene (outside any map), the
  // way the level data places one.
  PlayerController* AddCrowd(int n);

  bool Logged(const std::string& event) const {
    const auto& events = analytics->loggedEvents;
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  static bool Active(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static std::string TextOf(const Ref<Text>& t) { return t ? t->text : std::string("(no text)"); }

  World world;
  GameController* game = nullptr;
  LevelManager* manager = nullptr;
  FireBaseManager* analytics = nullptr;
  MasterControl* hub = nullptr;
  MasterAdsController* ads = nullptr;
  CoinManager* wallet = nullptr;
  Controller* app = nullptr;
  GameUI* hud = nullptr;
  ResultPanel* winScreen = nullptr;
  ResultPanelFail* failScreen = nullptr;
  FinishEndlessPanel* endPanel = nullptr;
  RatePanel* ratePanel = nullptr;
  MessagePanel* messagePanel = nullptr;
  HintPanel* hintPanel = nullptr;
  OverHintPanel* overHintPanel = nullptr;
  SelectLevelPanel* levelSelect = nullptr;
};

}  // namespace tov::test
