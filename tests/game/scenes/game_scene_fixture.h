#pragma once
// The game scene as the game builds it, with a level prepared in it and a
// finger to steer the crowd. The level is Mode0/Level 1 of the content, or
// the short level under tests/game/scenes/data when the content has none.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "game/run/player_controller.h"
#include "game/scenes/game_scene.h"

namespace tov::test {

class GameSceneFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;  // one physics step per frame, as the simulation plays
  static constexpr float kScreenWidth = 1080.0f;
  static constexpr float kScreenHeight = 1920.0f;

  void SetUp() override;
  void TearDown() override;

  // Builds the scene; fails the test when it does not build.
  void BuildScene(bool withCamera);
  // Sets up the test level through the level play controller, without the HUD,
  // and waits until the crowd stands ready. False (with a test failure) when
  // no level could be prepared.
  bool PrepareLevel();
  // The first tap.
  bool StartRun();

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  // Steps until pred() holds or `seconds` of game time have passed; `eachFrame`
  // runs before every frame.
  bool StepUntil(const std::function<bool()>& pred, float seconds,
                 const std::function<void()>& eachFrame = {});

  // A sideways drag of dx screen pixels, spread over frames of at most 20 pixels.
  void Drag(float dx);

  PlayerController* crowd() const { return PlayerController::Instance.get(); }
  PlayerCharacter* lead() const { return crowd() ? crowd()->mainChar.get() : nullptr; }
  GameController* game() const { return scene.game.get(); }

  World world;
  GameSceneObjects scene;
};

}  // namespace tov::test
