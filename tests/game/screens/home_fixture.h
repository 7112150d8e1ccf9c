#pragma once
// The level flow's game scene with the home screen built by its view
// builder on a 1080 × 1920 canvas, a crowd of one waiting at the start, the
// wall clock held by the test, and every level number answered by one small
// level file so the random pool can hand out any of them.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/clock.h"
#include "game/screens/home.h"
#include "tests/game/levelflow/level_flow_fixture.h"

namespace tov::test {

class HomeFixture : public LevelFlowFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What the menu controller does for every return home.
  void OpenHome() {
    home->SetUp();
    home->Show(true);
    Step(2);  // the countdown starts a moment after the set-up
  }
  // A finger goes down at a screen point and lifts again a frame later.
  void TapAt(glm::vec2 point);
  glm::vec2 CentreOf(const std::string& path) const;
  GameObject* Find(const std::string& path) const;
  bool Shown(const std::string& path) const {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }

  ManualClock* clock = nullptr;
  Home* home = nullptr;
  PlayerController* crowd = nullptr;
};

DateTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0);

}  // namespace tov::test
