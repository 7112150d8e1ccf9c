/*
 * Covers CameraShake in two settings. The first tests create it in a bare world and check the
 * orthographic size it picks from the screen's aspect ratio. The others use a run level with a
 * camera rig and two orthographic child cameras, and check following, shaking, zooming and the
 * switching of rig states. Control goes from a call on the component to the rig's blend time and
 * animator, and the effect shows only as the world is stepped. Most checks therefore count frames
 * or seconds on either side of a limit.
 */
#include "game/run/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/screen.h"
#include "game/foundation/my_debug.h"
#include "tests/game/run/camera_fixture.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

// ---------------------------------------------------------------- aspect table

struct AspectCase {
  int width, height;
  const char* loggedAspect;
  const char* label;
  float size;
};

TEST(CameraAspectTest, ScreenAspectPicksTheOrthographicSizeAndLogsIt) {
  const AspectCase cases[] = {
      {1080, 2400, "aspect 0.45", "9:20", 6.4f},
      {1080, 1920, "aspect 0.5625", "9:16", 5.0f},
      {1536, 2048, "aspect 0.75", "3:4", 6.0f},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    World world;
    // The resolution has to be set before the component is added, since the size is chosen at
    // creation: 1080 / 2400 = 0.45 gives 6.4.
    Screen::SetResolution(c.width, c.height);
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    // Cleared just before the creation, so that the count of two covers only the lines it writes:
    // first the aspect, then the label.
    Log::ClearMemory();
    auto* shake = world.CreateGameObject("CameraShake")->AddComponent<CameraShake>();
    EXPECT_FLOAT_EQ(shake->defaultSize, c.size);
    EXPECT_EQ(CameraShake::Instance.get(), shake);
    const std::vector<LogLine> lines = Log::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, c.loggedAspect);
    EXPECT_EQ(lines[1].text, c.label);
  }
}

TEST(CameraAspectTest, TableBoundsBelongToTheRowBelowThem) {
  struct Bound {
    float aspect;
    const char* label;
    float size;
  };
  // Upper bounds are inclusive: 0.451 is still 9:20 and 0.4511 is already 9:19. A 1080 by 1920
  // screen has 0.5625, just inside the 0.563 limit of 9:16. Above that limit the last row applies,
  // here up to 1.0.
  const Bound bounds[] = {
      {0.40f, "9:20", 6.4f},   {0.451f, "9:20", 6.4f},  {0.4511f, "9:19", 6.2f},
      {0.474f, "9:19", 6.2f},  {0.4741f, "9:18", 5.7f}, {0.5f, "9:18", 5.7f},
      {0.5001f, "9:16", 5.0f}, {0.563f, "9:16", 5.0f},  {0.5631f, "3:4", 6.0f},
      {1.0f, "3:4", 6.0f},
  };
  for (const Bound& b : bounds) {
    const CameraShake::AspectRow row = CameraShake::ChooseAspect(b.aspect);
    EXPECT_STREQ(row.label, b.label) << b.aspect;
    EXPECT_FLOAT_EQ(row.size, b.size) << b.aspect;
  }
}

TEST(CameraAspectTest, SwitchedOffDebugLogStillChoosesTheSize) {
  World world;
  Screen::SetResolution(1080, 2400);
  Log::ClearMemory();
  MyDebug::allowDebug = false;
  auto* shake = world.CreateGameObject("CameraShake")->AddComponent<CameraShake>();
  // The flag is shared by the whole program, so it is put back at once for the tests that follow.
  MyDebug::allowDebug = true;
  EXPECT_FLOAT_EQ(shake->defaultSize, 6.4f);
  EXPECT_FALSE(Log::Contains("aspect"));
}

// ---------------------------------------------------------------- with a level

class CameraShakeTest : public RunFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first, then the rig, because the component's references below point
    // into the rig.
    RunFixture::SetUp();
    rig = BuildCameraRig(world);
    GameObject* go = world.CreateForBuilding("CameraShake", nullptr);
    for (int i = 0; i < 2; ++i) {
      GameObject* c = world.CreateForBuilding("Ortho" + std::to_string(i), go->transform());
      c->transform()->SetLocalPosition(kRest[i]);
      auto* cam = c->AddComponent<Camera>();
      cam->orthographic = true;
      cam->orthographicSize = 5.0f;
      ortho.push_back(cam);
    }
    shake = go->AddComponent<CameraShake>();
    // Same order as `ortho`, so index i means the same camera in both lists.
    for (Camera* c : ortho) shake->cams.emplace_back(c->transform());
    shake->followCenterTrans = rig.target;
    shake->followCamera.Reset(rig.playCam);
    shake->stateRig.Reset(rig.rig);
    shake->stateAnimator.Reset(rig.states);
    // Finished only after the children, the camera list and the rig references are in place.
    world.FinishBuilding(go);
    Step();  // the rig shows its start camera before the level comes
  }
  glm::vec3 Local(int i) const {
    return ortho[static_cast<size_t>(i)]->transform()->localPosition();
  }

  // Two different rest places, so that a camera returned to the other one's place would be
  // noticed.
  const glm::vec3 kRest[2] = {{0.0f, 1.0f, -10.0f}, {0.0f, 1.5f, -12.0f}};
  CameraRigScene rig;
  CameraShake* shake = nullptr;
  std::vector<Camera*> ortho;
};

TEST_F(CameraShakeTest, CrowdsFirstFrameStartsFollowingWithThePlayCamera) {
  // Spoils the 10.5 that the rig was built with, so the check below proves that the component sets
  // the distance itself.
  rig.playCam->cameraDistance = 3.0f;
  BuildLevel();
  EXPECT_TRUE(shake->isMoving);
  EXPECT_FLOAT_EQ(rig.playCam->cameraDistance, 10.5f);
  EXPECT_FLOAT_EQ(rig.rig->defaultBlend, 1.0f);
  EXPECT_TRUE(rig.states->IsInState("Play"));
  EXPECT_EQ(rig.rig->liveCamera(), rig.playCam);
  EXPECT_FLOAT_EQ(rig.rig->blendDuration(), 1.0f);
  // The fixture filled only `cams`; `cameras` has to be filled by the time the level is built.
  EXPECT_EQ(shake->cameras.size(), 2u);
  EXPECT_EQ(shake->defaultPos, kRest[0]);
}

TEST_F(CameraShakeTest, FollowTargetKeepsToTheCentreLineAndStopsWhenNotPlaying) {
  BuildLevel();
  Start();
  TouchDown(500.0f);
  // Dividing by movementPerSwipe turns three world units into a swipe length, whatever the setting
  // is.
  TouchMove(500.0f + 3.0f / game->gameInfo.movementPerSwipe);
  TouchUp();
  Step(20);
  const glm::vec3 main = crowd->mainChar->transform()->position();
  ASSERT_NEAR(main.x, 3.0f, 1e-3f);
  ASSERT_GT(main.z, 1.0f);
  // The target takes the main member's place at the start of each step,
  // before the crowd's own move of that step.
  const glm::vec3 target = rig.target->position();
  EXPECT_FLOAT_EQ(target.x, 0.0f);
  EXPECT_FLOAT_EQ(target.y, main.y);
  EXPECT_NEAR(target.z, main.z, game->gameInfo.runSpeed + 1e-4f);
  EXPECT_GT(target.z, 1.0f);

  game->isPlaying = false;
  Step(10);
  // The crowd runs on while isPlaying is false, so a target that stands still shows that the
  // follow itself has paused.
  EXPECT_GT(crowd->mainChar->transform()->position().z, main.z + 0.5f);
  EXPECT_EQ(rig.target->position(), target) << "no follow while the level is not playing";

  game->isPlaying = true;
  // One step is enough to catch up: the target takes the crowd's present place and does not resume
  // from where it stopped.
  Step();
  EXPECT_GT(rig.target->position().z, main.z + 0.5f);
  EXPECT_FLOAT_EQ(rig.target->position().x, 0.0f);

  shake->CancelFollow();
  EXPECT_FALSE(shake->isMoving);
  EXPECT_EQ(rig.target->position(), glm::vec3(0.0f));
  Step(5);
  EXPECT_EQ(rig.target->position(), glm::vec3(0.0f));
}

TEST_F(CameraShakeTest, FollowMovesOnlyOnPhysicsSteps) {
  BuildLevel();
  Start();
  Step(5);
  const float z = rig.target->position().z;
  world.Step(0.005f);  // a frame without a physics step
  EXPECT_FLOAT_EQ(rig.target->position().z, z);
  // With the 0.005 s before it this makes 0.021 s, enough for a physics step where the first frame
  // alone was not.
  world.Step(0.016f);  // the accumulator reaches a step
  EXPECT_GT(rig.target->position().z, z);
}

TEST_F(CameraShakeTest, ShakeWandersForItsTimeThenSettlesBackByHalves) {
  BuildLevel();
  // A fixed seed makes the random wander the same on each run.
  Random::Global().Reseed(7);
  shake->Shake(0.2f, 0.5f);
  EXPECT_TRUE(shake->isShaking());
  int moved = 0;
  for (int i = 0; i < 20; ++i) {  // 0.4 s
    const glm::vec3 before = Local(0);
    Step();
    const glm::vec3 d = Local(0) - before;
    EXPECT_FLOAT_EQ(d.z, 0.0f);
    // The limit of 0.2 applies to the move from one frame to the next, not to the distance from
    // rest.
    EXPECT_LE(glm::length(glm::vec2(d)), 0.2f + 1e-5f);
    ExpectNearVec(Local(1) - kRest[1], Local(0) - kRest[0], 1e-5f,
                  "every camera takes the same offset");
    if (d != glm::vec3(0.0f)) ++moved;
  }
  EXPECT_GE(moved, 19);
  EXPECT_TRUE(shake->isShaking());
  // Together with the 20 frames above this is 27 frames, or 0.54 s.
  Step(7);  // past 0.5 s
  EXPECT_FALSE(shake->isShaking());

  // Once the timer is spent, every frame halves the way back.
  glm::vec3 off = Local(0) - kRest[0];
  // Without a real offset left over, the halving checks below would prove nothing.
  ASSERT_GT(glm::length(off), 1e-3f);
  for (int i = 0; i < 8; ++i) {
    Step();
    const glm::vec3 now = Local(0) - kRest[0];
    EXPECT_NEAR(now.x, off.x * 0.5f, 1e-5f);
    EXPECT_NEAR(now.y, off.y * 0.5f, 1e-5f);
    ExpectNearVec(Local(1) - kRest[1], now, 1e-5f);
    off = now;
  }
  Step(30);
  // Compared exactly. Halving alone would leave a trace in x, where the rest value is 0: an offset
  // of 0.2 is still about 7e-13 after 38 halvings. The cameras therefore have to end on the rest
  // place itself.
  EXPECT_EQ(Local(0), kRest[0]);
  EXPECT_EQ(Local(1), kRest[1]);
}

TEST_F(CameraShakeTest, ZoomInThenOutReturnsToTheSizeBeforeTheZoom) {
  BuildLevel();
  // Changed after the level is built, so ZoomIn has to record the present size and not reuse an
  // earlier one.
  for (Camera* c : ortho) c->orthographicSize = 4.5f;
  const glm::vec3 pos(1.0f, 2.0f, 3.0f);
  shake->ZoomIn(pos, 3.0f);
  EXPECT_FLOAT_EQ(shake->defaultSize, 4.5f) << "the size at the start of the zoom";
  Step(2);
  EXPECT_LT(ortho[0]->orthographicSize, 4.5f);
  // Measured with the zoom already under way; 15% of the remaining way per frame leaves 85% of the
  // distance.
  const float before = glm::distance(shake->transform()->position(), pos);
  Step();
  EXPECT_NEAR(glm::distance(shake->transform()->position(), pos), before * 0.85f, 1e-4f)
      << "15% of the way per frame";
  StepSeconds(2.0f);
  EXPECT_EQ(shake->transform()->position(), pos);
  for (Camera* c : ortho) {
    // The size shrinks by a fixed amount per frame and may pass the goal by less than one such
    // step. At 1.5 per second and 0.02 s a frame that is 0.03, so it ends between 2.97 and 3.
    EXPECT_LE(c->orthographicSize, 3.0f);
    EXPECT_GT(c->orthographicSize, 3.0f - 1.5f * kFrame - 1e-5f);
  }

  shake->ZoomOut();
  StepSeconds(2.0f);
  EXPECT_EQ(shake->transform()->position(), glm::vec3(0.0f));
  // Unlike the zoom in, the way back must end on the exact size.
  for (Camera* c : ortho) EXPECT_FLOAT_EQ(c->orthographicSize, 4.5f);
}

TEST_F(CameraShakeTest, RestoreStopsAZoomAndPutsEverythingBack) {
  BuildLevel();
  const float size = shake->defaultSize;
  shake->ZoomIn({2.0f, 0.0f, 5.0f}, 2.0f);
  shake->ZoomCamera(1.2f, 0.5f);
  // Ten frames are 0.2 s, so the zoom is under way while the camera change, delayed by 0.5 s, is
  // still waiting.
  Step(10);
  ASSERT_LT(ortho[0]->orthographicSize, size);
  shake->Restore();
  EXPECT_EQ(shake->transform()->position(), glm::vec3(0.0f));
  for (Camera* c : ortho) EXPECT_FLOAT_EQ(c->orthographicSize, size);
  // Runs well past that delay, so a routine left alive would show up in the checks below.
  StepSeconds(1.0f);
  EXPECT_EQ(shake->transform()->position(), glm::vec3(0.0f)) << "the zoom is stopped";
  for (Camera* c : ortho) EXPECT_FLOAT_EQ(c->orthographicSize, size);
  EXPECT_FALSE(rig.states->IsInState("End2")) << "the delayed zoom camera is stopped too";
}

TEST_F(CameraShakeTest, ZoomOutTakesOverFromAZoomIn) {
  BuildLevel();
  shake->ZoomIn({2.0f, 0.0f, 5.0f}, 2.0f);
  // Stops partway, so that ZoomOut meets a zoom still running. If both kept going, the cameras
  // would not settle on the exact values below.
  Step(10);
  shake->ZoomOut();
  StepSeconds(3.0f);
  EXPECT_EQ(shake->transform()->position(), glm::vec3(0.0f));
  for (Camera* c : ortho) EXPECT_FLOAT_EQ(c->orthographicSize, shake->defaultSize);
}

TEST_F(CameraShakeTest, StateCallsSetTheBlendAndReachTheRigsAnimator) {
  BuildLevel();
  StepSeconds(1.2f);  // the follow blend is over
  struct Call {
    const char* name;
    std::function<void()> call;
    const char* state;
    float blend;
  };
  // The order matters, as each call leaves from the state the one before it reached, and Following
  // closes the round at "Play".
  const std::vector<Call> calls = {
      {"HighCamera", [&] { shake->HighCamera(1.6f); }, "End", 1.6f},
      {"ZoomCamera", [&] { shake->ZoomCamera(1.2f, 0.0f); }, "End2", 1.2f},
      {"SlowCamera", [&] { shake->SlowCamera(0.8f); }, "End3", 0.8f},
      {"Following", [&] { shake->Following(); }, "Play", 1.0f},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    c.call();
    // The zoom camera goes through a routine, which waits at least a frame.
    ASSERT_TRUE(world.StepUntil([&] { return rig.states->IsInState(c.state); }, 0.1f, kFrame));
    EXPECT_FLOAT_EQ(shake->blendTime, c.blend);
    EXPECT_TRUE(rig.rig->isBlending());
    EXPECT_FLOAT_EQ(rig.rig->blendDuration(), c.blend);
    // Lets the blend run out, so that the next call starts from a rig at rest.
    StepSeconds(c.blend);
    EXPECT_FALSE(rig.rig->isBlending());
  }
}

TEST_F(CameraShakeTest, ZoomCameraWaitsItsDelay) {
  BuildLevel();
  shake->ZoomCamera(1.2f, 0.5f);
  // 0.4 s is short of the 0.5 s delay; the 0.2 s added below passes it.
  StepSeconds(0.4f);
  EXPECT_TRUE(rig.states->IsInState("Play"));
  StepSeconds(0.2f);
  EXPECT_TRUE(rig.states->IsInState("End2"));
  EXPECT_FLOAT_EQ(rig.rig->blendDuration(), 1.2f);
}

TEST_F(CameraShakeTest, CineviewBlendGrowsWithTheTowerRows) {
  BuildLevel();
  struct Rows {
    std::vector<int> lists;
    float blend;
  };
  // The blends lie on a line over the number of entries, 0.1 + (rows - 1) / 12: four rows give
  // 0.35 and seven give 0.6. The repeated 1 in the last case shows that entries count, not the
  // highest value, which is 6.
  const Rows cases[] = {
      {{1}, 0.1f},
      {{1, 2, 3, 4}, 0.35f},
      {{1, 1, 2, 3, 4, 5, 6}, 0.6f},
  };
  for (const Rows& c : cases) {
    crowd->lists = c.lists;
    shake->Cineview();
    EXPECT_NEAR(rig.rig->defaultBlend, c.blend, 1e-5f) << c.lists.size() << " rows";
    EXPECT_NEAR(shake->blendTime, c.blend, 1e-5f);
  }
}

TEST_F(CameraShakeTest, RotCamTurnsTheFollowTargetToAQuarterTurn) {
  BuildLevel();
  shake->RotCam(0.5f);
  StepSeconds(0.25f);
  const float mid = rig.target->eulerAngles().y;
  // Wide limits, so that only a turn in progress is required and not a certain easing.
  EXPECT_GT(mid, 10.0f);
  EXPECT_LT(mid, 80.0f);
  StepSeconds(0.3f);
  EXPECT_NEAR(rig.target->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(CameraShakeTest, DelayStampsTheTimePlusTheDelay) {
  BuildLevel();
  StepSeconds(1.0f);
  shake->delayTime = 0.3f;
  shake->Delay();
  // Compared with the world's clock and not with 1.3, because the fixture has already stepped the
  // world. No step comes between the call and this check, so both use the same time.
  EXPECT_NEAR(shake->timer, static_cast<float>(world.time()) + 0.3f, 1e-5f);
}

}  // namespace
}  // namespace tov::test
