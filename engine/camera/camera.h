#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/baked_animation.h"
#include "engine/camera/ray.h"
#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/field_codec.h"
#include "engine/render/camera_view.h"

namespace tov {

// A camera on a scene object. It looks along its transform's +z with +y up
// (left-handed, like the scene and the renderer). Screen points are pixels
// of the World's screen, origin bottom left, y up; their z is the distance
// in front of the camera along its view direction.
class Camera : public Component, public ICameraView {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees, clamped to [1, 179]
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;       // half the view height in scene units
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is seen
  float depth = 0.0f;                  // draw order of several cameras, lower first
  glm::vec4 backgroundColor{0.55f, 0.78f, 0.98f, 1.0f};
  // Where on the screen it draws, as shares from the bottom left (x, y,
  // width, height); the whole screen by default.
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  // A camera drawn over another clears its rectangle to backgroundColor
  // first instead of drawing straight over the picture.
  bool clearToBackground = false;
  // Screen shapes (width / height). Narrower than minAspect: the vertical
  // field of view widens so the sideways view stays that of minAspect.
  // Wider than maxAspect: the view fills a centred strip of maxAspect
  // (screen points map into that strip). 0 switches either off.
  float minAspect = 0.0f;
  float maxAspect = 0.0f;

  // Width / height of the view: the screen's (or its strip's, see
  // maxAspect), unless an aspect was forced.
  float aspect() const;
  // Where on the screen the view is drawn, in screen pixels.
  render::ViewRect pixelRect() const;
  void SetAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0.0f; }
  int pixelWidth() const;
  int pixelHeight() const;

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;
  // The camera for the renderer, with the transform's pose.
  render::CameraView View() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // 0..1 across the screen
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const {
    return ScreenPointToRay(glm::vec2(screen));
  }

  // A sphere touches the view volume (between the clip planes, inside the
  // four side planes). Conservative near the frustum's edges: a sphere
  // outside but close to a corner may still count as visible.
  bool IsVisible(glm::vec3 center, float radius) const override;
  bool SeesLayer(int layer) const {
    return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
  }

  // The first enabled camera on an active object tagged "MainCamera", in
  // the order the cameras were enabled; nullptr when there is none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Camera>& t);

 private:
  float aspectOverride_ = 0.0f;
};

// The enabled cameras of one World.
class CameraRegistry : public EngineSystem {
 public:
  static constexpr int kOrder = 20;
  void Add(Camera* c);
  void Remove(Camera* c);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  Camera* Main() const;

 private:
  std::vector<Camera*> cameras_;
};

}  // namespace tov
