/*
 * Builds the real game scene for a test, puts a level into it and plays it with simulated frames
 * and one finger. The order is BuildScene, PrepareLevel, StartRun, and then Drag or StepUntil,
 * each relying on the state left by the one before. Progress is kept in a fresh memory store, so
 * no test starts from another's unlocked levels.
 */
#include "tests/game/scenes/game_scene_fixture.h"

#include <source_dir.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/scene/resources.h"
#include "engine/store/player_prefs.h"
#include "game/foundation/my_debug.h"

namespace tov::test {
namespace {

constexpr float kDragStep = 20.0f;
constexpr int kFinger = 0;

const char* kShortLevel = "tests/game/scenes/data/short_level.json";

JsonDocument ReadShortLevel() {
  return ReadJsonFile((std::filesystem::path(TOVARIN_SOURCE_DIR) / kShortLevel).string());
}

}  // namespace

void GameSceneFixture::SetUp() {
  Log::ClearMemory();
  MyDebug::allowDebug = false;
  PlayerPrefs::UseFreshMemoryStore();
  world.GetSystem<ScreenState>()->SetResolution(static_cast<int>(kScreenWidth),
                                                static_cast<int>(kScreenHeight));
}

void GameSceneFixture::TearDown() {
  // The time scale and the debug switch are static and outlive this test's world, so they are put
  // back by hand.
  Time::SetTimeScale(1.0f);
  MyDebug::allowDebug = true;  // the game's default, which later tests read their lines by
}

void GameSceneFixture::BuildScene(bool withCamera) {
  GameSceneOptions options;
  options.withCamera = withCamera;
  scene = GameScene::Build(world, options);
  // A failed ASSERT leaves only this function, not the test that called it, so callers that need
  // the scene check it again.
  ASSERT_TRUE(scene.ok()) << ::testing::PrintToString(scene.errors);
  Step();
}

bool GameSceneFixture::PrepareLevel() {
  LevelManager* manager = scene.levelManager.get();
  if (!game() || !manager) {
    // ASSERT macros work only in void functions; here the failure is recorded and false lets the
    // caller stop.
    ADD_FAILURE() << "the scene has no level play controller";
    return false;
  }
  // The replacement has to be in place before SetUp below asks for the level.
  if (!Resources::Exists("Mode0/Level 1"))
    manager->levelSource = [](const std::string&) { return ReadShortLevel(); };
  game()->SetUp(1, GameMode::Mode0, false, true);
  if (!game()->levelError.empty()) {
    ADD_FAILURE() << game()->levelError;
    return false;
  }
  // The lead member shows again 0.2 s after the crowd's first frame.
  Step(15);
  if (!crowd()) {
    ADD_FAILURE() << "the level has no crowd";
    return false;
  }
  return true;
}

bool GameSceneFixture::StartRun() {
  return game() && game()->StartRun();
}

bool GameSceneFixture::StepUntil(const std::function<bool()>& pred, float seconds,
                                 const std::function<void()>& eachFrame) {
  // Rounded up, so a part of a frame still counts as one. The condition is tested before every
  // frame and once more after the last, and eachFrame does not run again once it holds.
  const int frames = static_cast<int>(std::ceil(seconds / kFrame));
  for (int i = 0; i < frames; ++i) {
    if (pred()) return true;
    if (eachFrame) eachFrame();
    Step();
  }
  return pred();
}

void GameSceneFixture::Drag(float dx) {
  InputState* input = world.GetSystem<InputState>();
  glm::vec2 at(kScreenWidth / 2.0f, kScreenHeight * 0.7f);
  input->BeginTouch(kFinger, at);
  Step();
  // 50 pixels become moves of 20, 20 and 10. The last move equals what is left, so the rest
  // reaches exactly zero and the loop ends; the clamp keeps the sign for drags to the left.
  for (float left = dx; std::abs(left) > 0.0f;) {
    const float move = std::clamp(left, -kDragStep, kDragStep);
    at.x += move;
    left -= move;
    input->MoveTouch(kFinger, at);
    Step();
  }
  input->EndTouch(kFinger, at);
  Step();
}

}  // namespace tov::test
