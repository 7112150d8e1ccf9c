#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tov::render {

// What happens to the target before a camera draws. Several cameras layer by
// rendering one frame each in depth order, the later ones with DepthOnly or Nothing.
enum class CameraClear : uint8_t {
  Sky,         // clear, then the sky gradient behind the scene
  SolidColor,  // clear to clearColor
  DepthOnly,   // keep the picture, forget depth: draws over what is there
  Nothing,     // keep both
};

// The camera of one frame. The track frame is left-handed like the game's
// scene: +x right, +y up, the camera looks along its rotation's +z.
struct CameraView {
  glm::vec3 position{0.0f, 8.0f, -9.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 500.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;       // half the view height in scene units
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: layer n is drawn
  CameraClear clear = CameraClear::Sky;
  glm::vec4 clearColor{0.55f, 0.78f, 0.98f, 1.0f};
  // The part of the target the camera draws into, as shares of its width and
  // height from the bottom left: x, y, width, height. The whole target by
  // default; a smaller one (a preview window in a panel) clears and draws
  // only there, with the projection fitted to its own shape.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  bool FullViewport() const {
    return viewport.x <= 0.0f && viewport.y <= 0.0f && viewport.z >= 1.0f && viewport.w >= 1.0f;
  }
  // Screens wider than this (width / height) show the view in a centred
  // strip of this shape, with a backdrop on either side (0: full screen).
  float maxAspect = 0.0f;

  glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
  }
};

// The part of a width × height target the scene is drawn into: all of it,
// or a centred strip of maxAspect when the target is wider.
struct ViewRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};
inline ViewRect SceneViewRect(float width, float height, float maxAspect) {
  if (maxAspect <= 0.0f || height <= 0.0f || width <= height * maxAspect)
    return {0.0f, 0.0f, width, height};
  const float w = height * maxAspect;
  return {(width - w) * 0.5f, 0.0f, w, height};
}

// The vertical field of view that keeps at least the horizontal view of
// `minAspect` on a narrower screen (9:20 sees as far sideways as 9:16 and
// a little more up and down); unchanged at minAspect and wider.
inline float FieldOfViewForAspect(float verticalDegrees, float aspect, float minAspect) {
  if (minAspect <= 0.0f || aspect <= 0.0f || aspect >= minAspect) return verticalDegrees;
  const float t = std::tan(glm::radians(verticalDegrees) * 0.5f) * (minAspect / aspect);
  return std::min(glm::degrees(2.0f * std::atan(t)), 170.0f);
}

// Camera rotation that looks from `from` at `target`.
inline glm::quat LookRotation(const glm::vec3& from, const glm::vec3& target,
                              const glm::vec3& up = {0, 1, 0}) {
  return glm::quatLookAtLH(glm::normalize(target - from), up);
}

inline glm::mat4 ViewMatrix(const CameraView& cam) {
  const glm::vec3 r = cam.Right(), u = cam.Up(), f = cam.Forward();
  glm::mat4 v(1.0f);
  v[0][0] = r.x;
  v[1][0] = r.y;
  v[2][0] = r.z;
  v[0][1] = u.x;
  v[1][1] = u.y;
  v[2][1] = u.z;
  v[0][2] = f.x;
  v[1][2] = f.y;
  v[2][2] = f.z;
  v[3][0] = -glm::dot(r, cam.position);
  v[3][1] = -glm::dot(u, cam.position);
  v[3][2] = -glm::dot(f, cam.position);
  return v;
}

inline glm::mat4 ProjectionMatrix(const CameraView& cam, float aspect) {
  if (cam.orthographic) {
    const float h = cam.orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, cam.nearClip, cam.farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, cam.nearClip, cam.farClip);
}

// Screen point in pixels (origin top left, y down) and the depth along the
// view direction; depth <= 0 means behind the camera.
inline glm::vec3 WorldToScreen(const CameraView& cam, const glm::vec3& world, float width,
                               float height) {
  const glm::vec4 clip =
      ProjectionMatrix(cam, width / height) * ViewMatrix(cam) * glm::vec4(world, 1.0f);
  const float depth = glm::dot(world - cam.position, cam.Forward());
  if (clip.w == 0.0f) return {0.0f, 0.0f, depth};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, depth};
}

}  // namespace tov::render
