/*
 * Steps a world frame by frame and compares the main camera with the pose that the live virtual
 * camera reports. A test sets `defaultBlend` first and then fires a state trigger, because the
 * blend time is taken when the rig sees the new state on the next step. That step only starts the
 * blend, so a blend of n frames ends n steps later. The last two tests need no rig: one covers the
 * framing of a single virtual camera, the other the reading of state lines from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/math_util.h"
#include "tests/game/run/camera_fixture.h"

namespace tov::test {
namespace {

// Blend lengths below are counted in these frames: 0.4 s is 20 of them.
constexpr float kFrame = 0.02f;

// Pushes its object forward every physics step, as the follow target does.
struct ForwardMover : Component {
  float step = 0.1f;
  void FixedUpdate() override { transform()->Translate({0.0f, 0.0f, step}); }
};

// Share of the way from `a` to `b` that `p` has covered.
float Progress(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  // Projects p onto the line from a to b, so sideways drift does not count. With a = (0, 0, 0), b
  // = (4, 0, 0) and p = (1, 3, 0) this gives 4 / 16 = 0.25. The points a and b must differ, or the
  // division is by zero.
  const glm::vec3 d = b - a;
  return glm::dot(p - a, d) / glm::dot(d, d);
}

class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = BuildCameraRig(world);
    world.Step(kFrame);  // the first frame cuts to the start camera
  }
  // Moves straight to "Play" without a blend.
  void CutToPlay() {
    // The zero stays in force afterwards, so a test that wants a blend must set its own time
    // before the next trigger.
    s.rig->defaultBlend = 0.0f;
    s.states->SetTrigger("Play");
    world.Step(kFrame);
  }
  glm::vec3 CameraPosition() const { return s.mainCamera->transform()->position(); }

  World world;
  CameraRigScene s;
};

TEST_F(CameraRigTest, FirstFrameCutsToTheCameraOfTheDefaultState) {
  EXPECT_EQ(s.rig->liveCamera(), s.startCam);
  EXPECT_FALSE(s.rig->isBlending());
  ExpectNearVec(CameraPosition(), PoseOf(s.startCam), 1e-5f);
}

TEST_F(CameraRigTest, StateChangeBlendsPoseAndLensOverTheSetTimeWithEaseInOut) {
  // The passes share one scene. Each begins by cutting back to the play camera, which also undoes
  // the end state left by the pass before.
  for (float blend : {0.4f, 1.0f, 1.6f}) {
    SCOPED_TRACE(blend);
    CutToPlay();
    ASSERT_EQ(s.rig->liveCamera(), s.playCam);
    // Both poses can be read up front because the target stands still throughout.
    const glm::vec3 from = PoseOf(s.playCam), to = PoseOf(s.endCam);
    s.rig->defaultBlend = blend;
    s.states->SetTrigger("End");
    world.Step(kFrame);  // the change: the blend starts where the old camera is
    EXPECT_EQ(s.rig->liveCamera(), s.endCam);
    EXPECT_TRUE(s.rig->isBlending());
    EXPECT_FLOAT_EQ(s.rig->blendDuration(), blend);
    ExpectNearVec(CameraPosition(), from, 1e-4f, "blend start");

    // Rounded, because the float quotient may fall just below a whole number and a plain cast
    // would then lose a frame.
    const int frames = static_cast<int>(std::lround(blend / kFrame));
    std::vector<float> progress;
    std::vector<float> fov;
    std::vector<bool> blending;
    for (int i = 1; i <= frames; ++i) {
      world.Step(kFrame);
      progress.push_back(Progress(from, to, CameraPosition()));
      fov.push_back(s.mainCamera->fieldOfView);
      blending.push_back(s.rig->isBlending());
    }
    // Leaves out the last entry, the frame of arrival, which has its own checks below. The lens
    // must narrow as the pose moves on, since it goes from 60 to 40.
    for (size_t i = 1; i + 1 < progress.size(); ++i) {
      EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
      EXPECT_LT(fov[i], fov[i - 1]) << "frame " << i;
    }
    // Entry i - 1 holds frame i, so index frames - 2 is the last frame before arrival: for 20
    // frames, index 18 is frame 19.
    EXPECT_TRUE(blending[static_cast<size_t>(frames - 2)]) << "not there one frame early";
    EXPECT_LT(progress[static_cast<size_t>(frames - 2)], 1.0f - 1e-5f);
    EXPECT_NEAR(progress[static_cast<size_t>(frames / 2 - 1)], 0.5f, 0.01f)
        << "half time, half way";
    // At a quarter of the time an even-paced blend would have covered about 0.25, so the limit of
    // 0.2 tells easing from a straight line. The 0.8 below does the same at three quarters.
    EXPECT_LT(progress[static_cast<size_t>(frames / 4 - 1)], 0.2f) << "eases in";
    EXPECT_GT(progress[static_cast<size_t>(frames * 3 / 4 - 1)], 0.8f) << "eases out";
    EXPECT_FALSE(s.rig->isBlending());
    ExpectNearVec(CameraPosition(), to, 1e-4f, "blend end");
    EXPECT_FLOAT_EQ(s.mainCamera->fieldOfView, s.endCam->fieldOfView);
    const glm::quat r = s.mainCamera->transform()->rotation();
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(r, s.endCam->State().rotation)), 1.0f, 1e-5f);
  }
}

TEST_F(CameraRigTest, BlendTimeSetJustBeforeTheTriggerIsTheOneUsed) {
  s.rig->defaultBlend = 1.0f;
  s.states->SetTrigger("Play");
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(s.rig->blendDuration(), 1.0f);
  // 60 frames are 1.2 s, enough to finish the 1 s blend.
  world.StepFrames(60, kFrame);
  ASSERT_FALSE(s.rig->isBlending());

  s.rig->defaultBlend = 0.3f;
  s.states->SetTrigger("End");
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(s.rig->blendDuration(), 0.3f);
  s.rig->defaultBlend = 5.0f;  // a later change leaves the running blend alone
  // 14 frames after the change make 0.28 s of the 0.3 s; the 15th completes it.
  world.StepFrames(14, kFrame);
  EXPECT_TRUE(s.rig->isBlending());
  world.Step(kFrame);
  EXPECT_FALSE(s.rig->isBlending());
  ExpectNearVec(CameraPosition(), PoseOf(s.endCam), 1e-4f);
}

TEST_F(CameraRigTest, ZeroBlendCuts) {
  CutToPlay();
  EXPECT_FALSE(s.rig->isBlending());
  ExpectNearVec(CameraPosition(), PoseOf(s.playCam), 1e-5f);
}

TEST_F(CameraRigTest, FramesTheTargetWhereThePhysicsStepLeftItThisFrame) {
  CutToPlay();
  ForwardMover* mover = s.target->gameObject()->AddComponent<ForwardMover>();
  // 0.5 s is 25 frames after the change at i = 0, so the pose check in the loop covers the later
  // frames, with the target still moving.
  s.rig->defaultBlend = 0.5f;
  s.states->SetTrigger("End");
  for (int i = 0; i < 40; ++i) {
    world.Step(kFrame);
    if (!s.rig->isBlending()) {
      // No lag: the camera stands where the end camera frames the target now.
      ExpectNearVec(CameraPosition(), PoseOf(s.endCam), 1e-4f, "frame " + std::to_string(i));
    }
  }
  // Forty steps of 0.1 come to about 4.
  EXPECT_GT(s.target->position().z, 3.9f);
  const glm::vec3 forward = s.endCam->transform()->rotation() * glm::vec3(0, 0, 1);
  // Works out the expected place from the target and the end camera's distance of 14, without
  // relying on State().
  ExpectNearVec(CameraPosition(), s.target->position() - forward * 14.0f, 1e-4f);
  mover->SetEnabled(false);
}

TEST_F(CameraRigTest, InterruptedBlendGoesOnFromWhatIsOnScreen) {
  CutToPlay();
  s.rig->defaultBlend = 1.0f;
  s.states->SetTrigger("End");
  world.StepFrames(20, kFrame);
  ASSERT_TRUE(s.rig->isBlending());
  const glm::vec3 before = CameraPosition();
  s.rig->defaultBlend = 0.6f;
  s.states->SetTrigger("End2");
  // The first step of the new blend shows its starting pose, so the camera must not have moved
  // since `before`.
  world.Step(kFrame);
  EXPECT_EQ(s.rig->liveCamera(), s.end2Cam);
  ExpectNearVec(CameraPosition(), before, 1e-4f, "no jump");
  // 30 frames are exactly the 0.6 s of the second blend.
  world.StepFrames(30, kFrame);
  EXPECT_FALSE(s.rig->isBlending());
  ExpectNearVec(CameraPosition(), PoseOf(s.end2Cam), 1e-4f);
}

TEST_F(CameraRigTest, StateWithoutACameraFallsBackToTheHighestPriorityChild) {
  s.rig->instructions.pop_back();  // no line names a camera for "End3" now
  s.rig->defaultBlend = 0.0f;
  s.states->SetTrigger("End3");
  world.Step(kFrame);
  EXPECT_EQ(s.rig->liveCamera(), s.startCam);
  // With the start camera (priority 20) off, the play camera (10) is next. The state has not
  // changed, so the rig has to choose again without a trigger.
  s.startCam->gameObject()->SetActive(false);
  world.Step(kFrame);
  EXPECT_EQ(s.rig->liveCamera(), s.playCam);
  // A named camera that is switched off does not count either.
  s.states->SetTrigger("Play");
  // The start camera is still inactive, so with the play camera off as well the end camera (5) is
  // the highest left.
  s.playCam->SetEnabled(false);
  world.Step(kFrame);
  EXPECT_EQ(s.rig->liveCamera(), s.endCam);
}

TEST(VirtualCameraTest, FramesItsTarget) {
  World world;
  GameObject* target = world.CreateGameObject("Target");
  target->transform()->SetPosition({1.0f, 2.0f, 30.0f});
  GameObject* go = world.CreateGameObject("Cam");
  go->transform()->SetPosition({5.0f, 5.0f, 5.0f});
  auto* cam = go->AddComponent<VirtualCamera>();
  // Looks 45 degrees down along +z, the forward axis in the left-handed convention used here.
  const glm::vec3 fwd = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
  go->transform()->SetRotation(glm::quatLookAtLH(fwd, {0, 1, 0}));

  ExpectNearVec(cam->State().position, {5.0f, 5.0f, 5.0f}, 1e-5f, "no target: own pose");

  cam->follow = target->transform();
  cam->cameraDistance = 10.0f;
  cam->followOffset = {0.0f, 1.0f, 0.0f};
  // The framed point is target plus offset, (1, 3, 30). Ten units back along the view gives about
  // (1, 10.07, 22.93).
  ExpectNearVec(cam->State().position, glm::vec3(1.0f, 3.0f, 30.0f) - fwd * 10.0f, 1e-4f, "behind");

  // Bound to the target, the framing turns with it: a quarter turn to the
  // right looks along +x.
  cam->bindToTarget = true;
  target->transform()->SetRotation(QuatFromEulerDegrees({0.0f, 90.0f, 0.0f}));
  // The offset points along the axis of the turn, so the framed point stays (1, 3, 30) and only
  // the view direction changes.
  const glm::vec3 turned = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));
  ExpectNearVec(cam->State().position, glm::vec3(1.0f, 3.0f, 30.0f) - turned * 10.0f, 1e-4f,
                "turned");
  ExpectNearVec(cam->State().rotation * glm::vec3(0, 0, 1), turned, 1e-4f, "turned view");

  GameObject* aim = world.CreateGameObject("Aim");
  aim->transform()->SetPosition({0.0f, 0.0f, 40.0f});
  cam->lookAt = aim->transform();
  // Read once, so that the expected direction is measured from the same position that the rotation
  // was worked out for.
  const CameraPose p = cam->State();
  ExpectNearVec(p.rotation * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(0, 0, 40) - p.position),
                1e-4f, "looks at");
}

TEST(CameraRigDataTest, StateLinesNameWhatIsWrong) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {R"("Play")", "an object"},
      {R"({"camera": null})", "state"},
      {R"({"state": 3, "camera": null})", "state"},
      {R"({"state": "Play"})", "camera"},
  };
  for (const Case& c : cases) {
    CameraRigState line;
    FieldReadContext ctx;
    const std::string err =
        FieldCodec<CameraRigState>::Read(line, nlohmann::json::parse(c.json), ctx);
    // An empty error string means success, and it fails here too, because no word can be found in
    // it.
    EXPECT_NE(err.find(c.mentions), std::string::npos) << c.json << " -> " << err;
  }
  CameraRigState line;
  FieldReadContext ctx;
  // The camera key has to be present but may be null: the same kind of line without the key is
  // refused above.
  EXPECT_EQ(FieldCodec<CameraRigState>::Read(
                line, nlohmann::json::parse(R"({"state": "End", "camera": null})"), ctx),
            "");
  EXPECT_EQ(line.state, "End");
}

}  // namespace
}  // namespace tov::test
