/*
 * Checks how a camera maps world points to pixels, how it is aimed, and which layers it draws.
 * WorldToScreen returns pixel x and y plus the depth along the view direction in z. Most
 * projection tests start from one shared camera and vary the point or the projection.
 */
#include "engine/render/camera_view.h"

#include <gtest/gtest.h>

namespace tov {
namespace {

using render::CameraView;
using render::WorldToScreen;

// The identity rotation looks along +z, so from z = -10 the world origin lies 10 units ahead.
CameraView LookingForward() {
  CameraView cam;
  cam.position = {0, 0, -10};
  cam.rotation = glm::quat(1, 0, 0, 0);
  cam.fieldOfView = 60.0f;
  return cam;
}

TEST(CameraView, PointAheadLandsInTheMiddleOfTheScreen) {
  const glm::vec3 s = WorldToScreen(LookingForward(), {0, 0, 0}, 540, 960);
  EXPECT_NEAR(s.x, 270.0f, 0.01f);
  EXPECT_NEAR(s.y, 480.0f, 0.01f);
  EXPECT_NEAR(s.z, 10.0f, 0.001f);
}

TEST(CameraView, PlusXIsRightAndPlusYIsUpOnScreen) {
  const CameraView cam = LookingForward();
  const glm::vec3 right = WorldToScreen(cam, {1, 0, 0}, 540, 960);
  const glm::vec3 up = WorldToScreen(cam, {0, 1, 0}, 540, 960);
  EXPECT_GT(right.x, 270.0f);
  // Pixel y counts downward from the top, so a higher point gets a smaller value.
  EXPECT_LT(up.y, 480.0f);
}

TEST(CameraView, PointBehindHasNegativeDepth) {
  EXPECT_LT(WorldToScreen(LookingForward(), {0, 0, -20}, 540, 960).z, 0.0f);
}

TEST(CameraView, OrthographicSizeIsHalfTheViewHeight) {
  CameraView cam = LookingForward();
  cam.orthographic = true;
  cam.orthographicSize = 5.0f;
  const float heights[] = {1.0f, 2.5f, 5.0f};
  // Half the view height is 5 units or 500 pixels: y = 2.5 lands at 250 and y = 5 at the top edge,
  // 0.
  for (float y : heights) {
    const glm::vec3 s = WorldToScreen(cam, {0, y, 0}, 500, 1000);
    EXPECT_NEAR(s.y, 500.0f - y / 5.0f * 500.0f, 0.01f) << y;
  }
  // Width follows the aspect: x = size * aspect is the right edge.
  EXPECT_NEAR(WorldToScreen(cam, {2.5f, 0, 0}, 500, 1000).x, 500.0f, 0.01f);
}

TEST(CameraView, LookRotationPointsTheCameraAtTheTarget) {
  const glm::vec3 from(0, 8, -9), target(0, 0, 5);
  CameraView cam;
  cam.position = from;
  cam.rotation = render::LookRotation(from, target);
  const glm::vec3 f = cam.Forward();
  const glm::vec3 expected = glm::normalize(target - from);
  EXPECT_NEAR(glm::dot(f, expected), 1.0f, 1e-5f);
  EXPECT_NEAR(cam.Right().y, 0.0f, 1e-5f);  // no roll
  // A level right vector alone would also allow an upside-down camera; pointing along +x rules
  // that out.
  EXPECT_GT(cam.Right().x, 0.99f);
}

TEST(CameraView, CullingMaskSelectsLayers) {
  CameraView cam;
  cam.cullingMask = (1u << 0) | (1u << 9);
  EXPECT_TRUE(cam.DrawsLayer(0));
  EXPECT_TRUE(cam.DrawsLayer(9));
  EXPECT_FALSE(cam.DrawsLayer(8));
  // Layers outside 0 to 31 must be refused before any shift, since shifting a 32-bit value by -1
  // or 32 is undefined.
  EXPECT_FALSE(cam.DrawsLayer(-1));
  EXPECT_FALSE(cam.DrawsLayer(32));
}

}  // namespace
}  // namespace tov
