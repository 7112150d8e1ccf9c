// The run camera on phones of other shapes and in a landscape window: the
// track and its gates stay in view.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"

namespace tov {
namespace {

// The run camera's play framing behind the crowd at the origin
// (RunCamera.json, PlayCam: 10.5 back along its 31 degree view, raised 4.55
// and moved back 1.5).
struct RunView {
  World world;
  Camera* camera = nullptr;
  RunView(int width, int height, float minAspect, float maxAspect) {
    world.GetSystem<ScreenState>()->SetResolution(width, height);
    GameObject* go = world.CreateGameObject("Main Camera");
    go->transform()->SetPosition({0.0f, 9.96f, -10.5f});
    go->transform()->SetRotation(glm::angleAxis(glm::radians(31.0f), glm::vec3(1, 0, 0)));
    camera = go->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->minAspect = minAspect;
    camera->maxAspect = maxAspect;
  }
  // Screen x of a point on the ground ahead of the crowd.
  float X(float x, float z) const { return camera->WorldToScreenPoint({x, 0.0f, z}).x; }
};

constexpr float kPhone = 9.0f / 16.0f;
constexpr float kGateEdge = 4.6f;   // outer posts of a full-width gate pair
constexpr float kTrackEdge = 5.3f;  // outside of the rails
constexpr float kGateDepth = 2.0f;  // a gate pair the crowd is about to choose from

TEST(CameraScreenShape, ATallPhoneSeesTheWholeGatePairThatAWideOneSees) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1080, 1920}, Case{1080, 2400}, Case{1080, 2340}, Case{1440, 1920}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    RunView v(c.width, c.height, kPhone, kPhone);
    EXPECT_GT(v.X(-kGateEdge, kGateDepth), 0.0f);
    EXPECT_LT(v.X(kGateEdge, kGateDepth), static_cast<float>(c.width));
  }
  // Without the shape rule a 9:20 phone cuts the outer panels off.
  RunView old(1080, 2400, 0.0f, 0.0f);
  EXPECT_LT(old.X(-kGateEdge, kGateDepth), 0.0f);
  EXPECT_GT(old.X(kGateEdge, kGateDepth), 1080.0f);
}

TEST(CameraScreenShape, ALandscapeWindowShowsThePhoneViewInACentredStrip) {
  RunView phone(1080, 1920, kPhone, kPhone);
  RunView desk(1920, 1080, kPhone, kPhone);
  const render::ViewRect strip = desk.camera->pixelRect();
  EXPECT_NEAR(strip.width / strip.height, kPhone, 1e-4f);
  EXPECT_NEAR(strip.x, (1920.0f - strip.width) * 0.5f, 1e-3f);
  EXPECT_NEAR(desk.camera->aspect(), kPhone, 1e-4f);
  for (float z : {kGateDepth, 8.0f, 20.0f}) {
    SCOPED_TRACE(z);
    // Everything the crowd can run through is inside the strip.
    EXPECT_GE(desk.X(-kGateEdge, z), strip.x);
    EXPECT_LE(desk.X(kGateEdge, z), strip.x + strip.width);
    const float left = desk.X(-kTrackEdge, z), right = desk.X(kTrackEdge, z);
    // The track takes the same share of the strip as of the phone's width.
    const float phoneShare = (phone.X(kTrackEdge, z) - phone.X(-kTrackEdge, z)) / 1080.0f;
    EXPECT_NEAR((right - left) / strip.width, phoneShare, 1e-3f);
  }
  // Screen points and rays agree inside the strip (taps steer the crowd).
  const glm::vec3 on = desk.camera->WorldToScreenPoint({2.0f, 0.0f, 6.0f});
  const glm::vec3 back = desk.camera->ScreenToWorldPoint(on);
  EXPECT_NEAR(back.x, 2.0f, 1e-3f);
  EXPECT_NEAR(back.z, 6.0f, 1e-3f);
  EXPECT_EQ(desk.camera->View().maxAspect, kPhone) << "the renderer draws the same strip";

  // Without it the track is a narrow band in a frame of sky and fields.
  RunView old(1920, 1080, 0.0f, 0.0f);
  const float oldShare = (old.X(kTrackEdge, kGateDepth) - old.X(-kTrackEdge, kGateDepth)) / 1920.0f;
  const float phoneShare =
      (phone.X(kTrackEdge, kGateDepth) - phone.X(-kTrackEdge, kGateDepth)) / 1080.0f;
  EXPECT_LT(oldShare, phoneShare * 0.5f);
}

}  // namespace
}  // namespace tov
