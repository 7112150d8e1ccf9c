/*
 * Turns the camera's public fields into a corrected CameraView and maps points between world,
 * viewport and screen with it. View() is the hub: the matrices, point conversions, rays and the
 * visibility test start from it, so bad field values are corrected in one place while the fields
 * stay as they were set. The screen functions add pixelRect() on top of the viewport ones. Enabled
 * cameras enter their World's CameraRegistry, which main() and allCameras() read from the current
 * World.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/screen.h"

namespace tov {
namespace {

// Initialising this constant registers the system factory during static initialisation; the value
// itself is not used.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterEngineSystem({CameraRegistry::kOrder, [] { return std::make_unique<CameraRegistry>(); }});
  return true;
}();

ScreenState* ScreenOf(const Component* c) {
  return c->gameObject()->world().GetSystem<ScreenState>();
}

}  // namespace

float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  const render::ViewRect r = pixelRect();
  return r.width / r.height;
}

render::ViewRect Camera::pixelRect() const {
  return render::SceneViewRect(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()),
                               maxAspect);
}

int Camera::pixelWidth() const {
  const ScreenState* s = ScreenOf(this);
  return s ? s->width() : ScreenState::kDefaultWidth;
}
int Camera::pixelHeight() const {
  const ScreenState* s = ScreenOf(this);
  return s ? s->height() : ScreenState::kDefaultHeight;
}

render::CameraView Camera::View() const {
  render::CameraView v;
  v.position = transform()->position();
  v.rotation = glm::normalize(transform()->rotation());
  v.fieldOfView = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
  // Runs after the clamp, so the aspect correction starts from a finite angle between 1 and 179
  // degrees.
  v.fieldOfView = render::FieldOfViewForAspect(v.fieldOfView, aspect(), minAspect);
  // A forced aspect replaces the screen's shape, so the centred strip is switched off for the view
  // as well.
  v.maxAspect = aspectOverride_ > 0.0f ? 0.0f : maxAspect;
  v.nearClip = nearClipPlane > 0.0f && std::isfinite(nearClipPlane) ? nearClipPlane : 0.01f;
  // The far plane has to lie beyond the corrected near plane: near 0.3 with far 0.2 gives a far
  // plane of 0.31.
  v.farClip =
      farClipPlane > v.nearClip && std::isfinite(farClipPlane) ? farClipPlane : v.nearClip + 0.01f;
  v.orthographic = orthographic;
  v.orthographicSize =
      orthographicSize > 0.0f && std::isfinite(orthographicSize) ? orthographicSize : 1e-4f;
  v.cullingMask = cullingMask;
  v.clearColor = backgroundColor;
  const glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
  // A NaN in one share makes the whole sum NaN, so a single test covers all four and leaves the
  // viewport at its default.
  if (std::isfinite(r.x + r.y + r.z + r.w)) v.viewport = r;
  return v;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  return render::ViewMatrix(View());
}
glm::mat4 Camera::projectionMatrix() const {
  return render::ProjectionMatrix(View(), aspect());
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const render::CameraView v = View();
  const glm::vec4 clip =
      render::ProjectionMatrix(v, aspect()) * render::ViewMatrix(v) * glm::vec4(world, 1.0f);
  const float depth = glm::dot(world - v.position, v.Forward());
  // The perspective divide is impossible here, so the point is reported at the view's centre with
  // its real depth.
  if (clip.w == 0.0f) return {0.5f, 0.5f, depth};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 vp = WorldToViewportPoint(world);
  const render::ViewRect r = pixelRect();
  // With a strip starting at x = 100 and 800 wide, viewport x 0.5 becomes pixel 500.
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const render::CameraView v = View();
  const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
  glm::vec3 local;
  if (v.orthographic) {
    local = {ndc.x * v.orthographicSize * aspect(), ndc.y * v.orthographicSize, viewport.z};
  } else {
    // Half the view's height at distance 1. At 90 degrees this is 1, so the top edge (ndc.y = 1)
    // at depth 10 lies 10 units above the axis.
    const float tanY = std::tan(glm::radians(v.fieldOfView) * 0.5f);
    local = glm::vec3(ndc.x * tanY * aspect(), ndc.y * tanY, 1.0f) * viewport.z;
  }
  return v.position + v.rotation * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const render::ViewRect r = pixelRect();
  return ViewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const render::CameraView v = View();
  Ray r;
  // The ray starts on the near plane, not at the eye, so nothing nearer than the clip distance can
  // be hit.
  r.origin = ScreenToWorldPoint({screen, v.nearClip});
  if (v.orthographic) {
    r.direction = v.Forward();
  } else {
    // In perspective the rays fan out from the eye, so the line from the eye to the near-plane
    // point gives the direction; orthographic rays are all parallel.
    r.direction = glm::normalize(r.origin - v.position);
  }
  return r;
}

bool Camera::IsVisible(glm::vec3 center, float radius) const {
  const render::CameraView v = View();
  // Moves the centre into camera space, where z is the distance ahead and the planes take a simple
  // form.
  const glm::vec3 p = glm::inverse(v.rotation) * (center - v.position);
  const float r = std::max(0.0f, radius);
  if (p.z + r < v.nearClip || p.z - r > v.farClip) return false;
  const float a = aspect();
  if (v.orthographic) {
    return std::abs(p.x) <= v.orthographicSize * a + r && std::abs(p.y) <= v.orthographicSize + r;
  }
  const float tanY = std::tan(glm::radians(v.fieldOfView) * 0.5f);
  const float tanX = tanY * a;
  // Signed distances to the four side planes through the eye, positive inside.
  const float invX = 1.0f / std::sqrt(1.0f + tanX * tanX);
  // Dividing by the length of the plane's normal (1, tan) makes the results true distances that
  // can be compared with the radius.
  const float invY = 1.0f / std::sqrt(1.0f + tanY * tanY);
  // With tanX = 1 and p = (3, 0, 1) the distance is (-3 + 1) × 0.707, about -1.41: a sphere of
  // radius 1 is outside this plane, one of radius 2 reaches across it.
  if ((-p.x + tanX * p.z) * invX < -r) return false;
  if ((p.x + tanX * p.z) * invX < -r) return false;
  if ((-p.y + tanY * p.z) * invY < -r) return false;
  if ((p.y + tanY * p.z) * invY < -r) return false;
  return true;
}

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  const CameraRegistry* reg = World::Current().GetSystem<CameraRegistry>();
  return reg ? reg->Main() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  if (!World::HasCurrent()) return {};
  const CameraRegistry* reg = World::Current().GetSystem<CameraRegistry>();
  return reg ? reg->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() {
  if (auto* reg = gameObject()->world().GetSystem<CameraRegistry>()) reg->Add(this);
}
void Camera::OnDisable() {
  if (auto* reg = gameObject()->world().GetSystem<CameraRegistry>()) reg->Remove(this);
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rect", &Camera::rect)
      .Field("clearToBackground", &Camera::clearToBackground)

      .Field("minAspect", &Camera::minAspect)
      .Field("maxAspect", &Camera::maxAspect);
}

TOV_REGISTER_COMPONENT(Camera)

void CameraRegistry::Add(Camera* c) {
  // Adding a camera twice keeps its first place, which matters because Main() picks by enabling
  // order.
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void CameraRegistry::Remove(Camera* c) {
  std::erase(cameras_, c);
}

Camera* CameraRegistry::Main() const {
  // Tags are compared on each call, so retagging a camera takes effect without enabling it again.
  for (Camera* c : cameras_)
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

}  // namespace tov
