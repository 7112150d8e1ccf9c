#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "game/economy/pref_info.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace tov::test {
namespace {

constexpr float kRunTimeout = 120.0f;  // game seconds; a level takes well under a minute

class GameScenePlayTest : public GameSceneFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(GameScenePlayTest, ALevelSetUpThroughTheControllerIsPlayedToAWin) {
  BuildScene(GetParam());
  ASSERT_TRUE(PrepareLevel());
  EXPECT_EQ(scene.levelManager->selectedLevelMap->transform()->parent(),
            scene.levelManager->transform());
  ASSERT_TRUE(StartRun());
  ASSERT_TRUE(StepUntil([&] { return game()->levelResult != LevelResult::None; }, kRunTimeout));
  ASSERT_EQ(game()->levelResult, LevelResult::Won);
  ASSERT_TRUE(StepUntil([&] { return game()->isWinShown; }, 30.0f));

  // The finish tower holds the whole crowd, and the win is stored.
  const std::vector<int>& rows = game()->towerRows;
  EXPECT_GT(game()->membersAtWin, 0);
  EXPECT_EQ(std::accumulate(rows.begin(), rows.end(), 0), game()->membersAtWin);
  EXPECT_GE(game()->currentEarnedCoin, game()->membersAtWin);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 2);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCamera, GameScenePlayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Camera" : "Headless"; });

class GameSceneCameraTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    BuildScene(true);
    ASSERT_TRUE(PrepareLevel());
  }
  glm::vec3 CameraPosition() const { return scene.mainCamera->transform()->position(); }
  std::string State() const { return scene.cameraStates->currentStateName(); }
};

TEST_F(GameSceneCameraTest, FollowsTheCrowdAlongTheTrackAndNeverSideways) {
  // The crowd's first frame already asked for the run camera.
  EXPECT_EQ(State(), "Play");
  ASSERT_TRUE(StartRun());
  Step(60);  // the 1 s blend from the start camera is over
  ASSERT_EQ(scene.rig->liveCamera(), scene.StateCamera("Play"));
  ASSERT_FALSE(scene.rig->isBlending());

  Drag(260.0f);  // 260 px x 0.013 = 3.4 units to the right
  ASSERT_GT(crowd()->transform()->position().x, 2.5f);

  float behind = NAN;
  for (int i = 0; i < 100 && !game()->isLevelDone; ++i) {
    Step();
    const glm::vec3 cam = CameraPosition(), main = lead()->transform()->position();
    EXPECT_NEAR(cam.x, 0.0f, 1e-4f);
    // The target moves on the physics step, at most one step behind the lead.
    EXPECT_NEAR(scene.followTarget->position().z, main.z, game()->gameInfo.runSpeed + 1e-3f);
    EXPECT_GT(cam.y, main.y + 4.0f);  // above
    if (std::isnan(behind)) behind = main.z - cam.z;
    EXPECT_NEAR(main.z - cam.z, behind, 1e-3f);  // a fixed distance behind
  }
  EXPECT_GT(behind, 4.0f);
}

TEST_F(GameSceneCameraTest, TheRunFramingSuitsAPortraitPhoneScreen) {
  ASSERT_TRUE(StartRun());
  Step(60);
  const Camera* cam = scene.mainCamera.get();
  EXPECT_NEAR(cam->aspect(), 9.0f / 16.0f, 1e-4f);
  const glm::vec3 main = lead()->transform()->position();
  const glm::vec3 crowdOnScreen = cam->WorldToViewportPoint(main);
  // The crowd in the lower half, centred, and the track well ahead in view.
  EXPECT_NEAR(crowdOnScreen.x, 0.5f, 0.02f);
  EXPECT_GT(crowdOnScreen.y, 0.1f);
  EXPECT_LT(crowdOnScreen.y, 0.45f);
  const glm::vec3 ahead = cam->WorldToViewportPoint(main + glm::vec3(0.0f, 0.0f, 30.0f));
  EXPECT_GT(ahead.y, crowdOnScreen.y + 0.2f);
  EXPECT_LT(ahead.y, 1.0f);
  // The members at the track's steering bounds stay on screen.
  const float edge = game()->gameInfo.maxRangeX;
  for (float x : {-edge, edge}) {
    const glm::vec3 p = cam->WorldToViewportPoint({x, main.y, main.z});
    EXPECT_GT(p.x, 0.0f) << x;
    EXPECT_LT(p.x, 1.0f) << x;
  }
}

TEST_F(GameSceneCameraTest, TheFinishClimbSwitchesTheRigToEndThenEnd2) {
  ASSERT_TRUE(StartRun());
  std::vector<std::string> states;
  bool endLive = false;
  auto record = [&] {
    if (states.empty() || states.back() != State()) states.push_back(State());
    endLive = endLive || scene.rig->liveCamera() == scene.StateCamera("End");
  };
  bool playedInPlay = true;
  ASSERT_TRUE(StepUntil([&] { return game()->levelResult != LevelResult::None; }, kRunTimeout,
                        [&] { playedInPlay = playedInPlay && State() == "Play"; }));
  ASSERT_EQ(game()->levelResult, LevelResult::Won);
  EXPECT_TRUE(playedInPlay);  // the whole run long
  ASSERT_TRUE(StepUntil([&] { return game()->isWinShown; }, 30.0f, record));
  record();
  EXPECT_TRUE(endLive);
  const std::vector<std::string> expected{"End", "End2"};
  EXPECT_EQ(states, expected);
  EXPECT_EQ(scene.rig->liveCamera(), scene.StateCamera("End2"));
  EXPECT_FLOAT_EQ(scene.cameraShake->blendTime, 1.2f);
}

TEST_F(GameSceneCameraTest, TheFinishViewsComeFromTheSideAndCloser) {
  // Framing of the finish states around the same target.
  const glm::vec3 target = scene.followTarget->position();
  const CameraPose play = scene.StateCamera("Play")->State();
  const CameraPose end = scene.StateCamera("End")->State();
  const CameraPose end2 = scene.StateCamera("End2")->State();
  EXPECT_GT(std::abs(end.position.x - target.x), 3.0f);  // from the side
  EXPECT_GT(end.position.y, play.position.y);            // and higher
  EXPECT_LT(glm::distance(end2.position, target), glm::distance(end.position, target));  // zoomed
  EXPECT_LT(end2.fieldOfView, end.fieldOfView);
}

}  // namespace
}  // namespace tov::test
