/*
 * Checks the camera's projection, rays, culling and selection against numbers that can be worked
 * out by hand. Most cases build a world and a camera, either the tilted one from RunCamera or a
 * plain one at a simple pose, and then project points, turn them back or test spheres. Screen
 * points have their origin at the bottom left and carry the distance along the view in z, which is
 * what lets a projected point be turned back into a world point. Unless a case sets a resolution,
 * the expected values assume a 1080 by 1920 screen.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera_view.h"

namespace tov {
namespace {

// One tolerance for both pixels and world units.
constexpr float kEps = 1e-3f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what = {}) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Adds a tagged camera 8 up and 9 back that looks at (0, 0, 4). That point therefore lies on the
// view axis, which the screen centre check below depends on.
Camera* RunCamera(World& world) {
  GameObject* go = world.CreateGameObject("Main Camera");
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<Camera>();
  go->transform()->SetPosition({0.0f, 8.0f, -9.0f});
  go->transform()->SetRotation(render::LookRotation({0.0f, 8.0f, -9.0f}, {0.0f, 0.0f, 4.0f}));
  return cam;
}

TEST(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
  World world;
  Camera* cam = RunCamera(world);
  const glm::vec3 points[] = {
      {0, 0, 4}, {2.5f, 0, 10}, {-3, 1, 0}, {0.3f, 2, 30}, {3.9f, -0.5f, 2}};
  for (const glm::vec3& p : points) {
    const glm::vec3 s = cam->WorldToScreenPoint(p);
    ExpectNear(cam->ScreenToWorldPoint(s), p, kEps, "round trip");
  }
  // The look-at point is the screen centre, at its distance along the view.
  const glm::vec3 c = cam->WorldToScreenPoint({0, 0, 4});
  EXPECT_NEAR(c.x, 540.0f, kEps);
  EXPECT_NEAR(c.y, 960.0f, kEps);
  // On the view axis the depth equals the straight distance, sqrt(8 * 8 + 13 * 13), about 15.26.
  EXPECT_NEAR(c.z, glm::length(glm::vec3(0, -8, 13)), kEps);
  // Right in the world is right on screen, up is up (origin bottom left).
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 4}).x, c.x);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 4}).y, c.y);
}

TEST(CameraTest, AgreesWithTheRendererUpToTheFlippedYAxis) {
  World world;
  Screen::SetResolution(720, 1280);
  Camera* cam = RunCamera(world);
  const glm::vec3 p(1.5f, 0.5f, 6.0f);
  const glm::vec3 mine = cam->WorldToScreenPoint(p);
  // The size passed here must equal the resolution set above, since the camera takes its own from
  // the screen.
  const glm::vec3 theirs = render::WorldToScreen(cam->View(), p, 720.0f, 1280.0f);
  EXPECT_NEAR(mine.x, theirs.x, kEps);
  // The renderer counts y from the top and the camera from the bottom, hence 1280 minus y.
  EXPECT_NEAR(mine.y, 1280.0f - theirs.y, kEps);
  EXPECT_NEAR(mine.z, theirs.z, kEps);
}

TEST(CameraTest, ScreenRaysPassThroughTheProjectedPoints) {
  World world;
  Camera* cam = RunCamera(world);
  const glm::vec3 p(-2.0f, 0.0f, 12.0f);
  const glm::vec3 s = cam->WorldToScreenPoint(p);
  // The cast drops the depth, so the ray is built from the pixel alone.
  const Ray r = cam->ScreenPointToRay(glm::vec2(s));
  EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
  // The direction has unit length, so the dot product is the distance along the ray to the point
  // nearest p. If the ray passes through p, that point is p itself.
  const float along = glm::dot(p - r.origin, r.direction);
  ExpectNear(r.GetPoint(along), p, kEps);
  // The ray starts on the near plane.
  EXPECT_NEAR(glm::dot(r.origin - cam->transform()->position(), cam->transform()->forward()),
              cam->nearClipPlane, 1e-4f);
}

TEST(CameraTest, FrustumTestOfSpheres) {
  World world;
  GameObject* go = world.CreateGameObject("cam");
  auto* cam = go->AddComponent<Camera>();  // at the origin looking along +z
  // With 90 degrees and aspect 1 the side planes run at 45 degrees, so at depth 10 the view
  // reaches 10 to each side.
  cam->fieldOfView = 90.0f;
  cam->SetAspect(1.0f);
  cam->farClipPlane = 100.0f;
  struct Case {
    glm::vec3 centre;
    float radius;
    bool visible;
    const char* what;
  };
  // The distance to a side plane is the overshoot divided by sqrt(2). At x = 12 that is 1.41, more
  // than the radius 1, so the sphere is out; at x = 10.5 it is 0.35 and the sphere still overlaps.
  // The sphere around the eye counts as visible because it reaches forward to z = 0.5.
  const Case cases[] = {
      {{0, 0, 10}, 0.5f, true, "straight ahead"},
      {{0, 0, -10}, 0.5f, false, "behind"},
      {{0, 0, -0.5f}, 1.0f, true, "around the eye"},
      {{0, 0, 101}, 0.5f, false, "beyond the far plane"},
      {{0, 0, 100.4f}, 0.5f, true, "touching the far plane"},
      {{12, 0, 10}, 1.0f, false, "right of the view"},
      {{10.5f, 0, 10}, 1.0f, true, "overlapping the right edge"},
      {{0, -12, 10}, 1.0f, false, "below the view"},
      {{0, 9.9f, 10}, 0.05f, true, "just inside the top"},
      {{0, 0, 0.1f}, 0.1f, false, "in front of the near plane"},
  };
  for (const Case& c : cases) EXPECT_EQ(cam->IsVisible(c.centre, c.radius), c.visible) << c.what;
  // Turning the camera turns the test with it.
  go->transform()->SetEulerAngles({0, 180, 0});
  EXPECT_TRUE(cam->IsVisible({0, 0, -10}, 0.5f));
  EXPECT_FALSE(cam->IsVisible({0, 0, 10}, 0.5f));
}

TEST(CameraTest, OrthographicViewMapsSizeToTheScreenEdges) {
  World world;
  GameObject* go = world.CreateGameObject("ortho");
  auto* cam = go->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5.0f;
  go->transform()->SetPosition({1.0f, 2.0f, -10.0f});
  // orthographicSize is half the view height, so half the width is 5 * 1080 / 1920 = 2.8125. With
  // the camera at (1, 2) the top edge is y = 7 and the bottom edge y = -3.
  const float halfW = 5.0f * 1080.0f / 1920.0f;
  ExpectNear(cam->WorldToScreenPoint({1.0f + halfW, 7.0f, 0.0f}), {1080.0f, 1920.0f, 10.0f}, kEps);
  ExpectNear(cam->WorldToScreenPoint({1.0f - halfW, -3.0f, 5.0f}), {0.0f, 0.0f, 15.0f}, kEps);
  // Depth does not change where a point lands, and every ray points straight ahead.
  const glm::vec3 a = cam->WorldToScreenPoint({2, 3, 1}), b = cam->WorldToScreenPoint({2, 3, 50});
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  const Ray r = cam->ScreenPointToRay(glm::vec2(100, 1700));
  ExpectNear(r.direction, {0, 0, 1}, 1e-5f);
  // Screen depth is measured from the camera but the ray starts on the near plane, so the near
  // distance is taken off before walking along the ray.
  ExpectNear(cam->ScreenToWorldPoint({100, 1700, 10}), r.GetPoint(10.0f - cam->nearClipPlane),
             kEps);
  // A sphere of radius 0.5 centred 0.4 outside the edge still reaches in by 0.1; at 0.6 it misses
  // by 0.1.
  EXPECT_TRUE(cam->IsVisible({1.0f + halfW + 0.4f, 2, 0}, 0.5f));
  EXPECT_FALSE(cam->IsVisible({1.0f + halfW + 0.6f, 2, 0}, 0.5f));
}

TEST(CameraTest, AspectFollowsTheScreen) {
  World world;
  Camera* cam = RunCamera(world);
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
  Screen::SetResolution(1080, 2400);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.45f);
  // An aspect set by hand takes the place of the one derived from the screen.
  cam->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  // Added first but left untagged, so main() passes over it until it gets the tag at the end, and
  // then it comes before a.
  auto* ui = world.CreateGameObject("ui")->AddComponent<Camera>();
  Camera* a = RunCamera(world);
  Camera* b = RunCamera(world);
  EXPECT_EQ(Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  a->SetEnabled(true);
  EXPECT_EQ(Camera::main(), a);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), a);
  EXPECT_EQ(Camera::allCameras().size(), 3u);
  ui->gameObject()->tag = "MainCamera";  // tags are read at the time of asking
  EXPECT_EQ(Camera::main(), ui);
}

TEST(CameraTest, CullingMaskAndBadSettings) {
  World world;
  Camera* cam = RunCamera(world);
  cam->cullingMask = (1u << 0) | (1u << 5);
  EXPECT_TRUE(cam->SeesLayer(5));
  EXPECT_FALSE(cam->SeesLayer(6));
  // Layer 40 has no bit in a 32-bit mask and shifting 1u that far is undefined, so the answer has
  // to be false without such a shift.
  EXPECT_FALSE(cam->SeesLayer(40));
  cam->nearClipPlane = -1.0f;
  cam->farClipPlane = -5.0f;
  cam->fieldOfView = 0.0f;
  // View() hands out usable values in place of the bad fields: a positive near plane, a far plane
  // beyond it and at least one degree of view. Projection stays finite as well; a zero angle would
  // otherwise divide by tan(0).
  const render::CameraView v = cam->View();
  EXPECT_GT(v.nearClip, 0.0f);
  EXPECT_GT(v.farClip, v.nearClip);
  EXPECT_GE(v.fieldOfView, 1.0f);
  const glm::vec3 s = cam->WorldToScreenPoint({0, 0, 4});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST(CameraTest, ServesAsTheViewOfBakedAnimationVisibility) {
  World world;
  Camera* cam = RunCamera(world);
  auto* model = world.CreateGameObject("hero")->AddComponent<BakedAnimation>();
  model->transform()->SetPosition({0, 0, 4});
  EXPECT_TRUE(model->IsVisible(cam));
  // The camera stands at z = -9 and looks towards +z, so z = -40 is behind it.
  model->transform()->SetPosition({0, 0, -40});
  EXPECT_FALSE(model->IsVisible(cam));
}

}  // namespace
}  // namespace tov
