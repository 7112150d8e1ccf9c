#pragma once
// The level-flow scene with the HUD built by its view builder in place of a
// bare one, so its buttons, caption and progress bar are the real tree.
#include <string>

#include "engine/ui/button.h"
#include "game/screens/game_ui_view.h"
#include "tests/game/levelflow/level_flow_fixture.h"

namespace tov::test {

class GameUIFixture : public LevelFlowFixture {
 protected:
  void SetUp() override;

  // Presses a HUD button by its name under the HUD ("SkipButton").
  void Press(const std::string& button);
  Button* ButtonNamed(const std::string& button) const;
};

}  // namespace tov::test
