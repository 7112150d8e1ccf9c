/*
 * Derives the camera matrices, camera axes and light once per frame so that passes share the same
 * values.
 */
#include "platform/gl/frame_uniforms.h"

#include <algorithm>

namespace tov::gl {

FrameUniforms FrameUniforms::From(const render::RenderFrame& frame, int width, int height) {
  FrameUniforms u;
  // A zero-sized window would otherwise divide by zero in the aspect ratio.
  u.width = std::max(width, 1);
  u.height = std::max(height, 1);
  const render::CameraView& cam = frame.camera;
  u.view = render::ViewMatrix(cam);
  u.projection = render::ProjectionMatrix(cam, static_cast<float>(u.width) / u.height);
  u.viewProj = u.projection * u.view;
  u.inverseViewProj = glm::inverse(u.viewProj);
  u.cameraPosition = cam.position;
  u.cameraRight = cam.Right();
  u.cameraUp = cam.Up();
  u.cameraForward = cam.Forward();
  u.light = frame.light;
  // Normalizing a near-zero vector would give unusable numbers, so such a light points straight
  // down.
  u.light.direction = glm::length(frame.light.direction) > 1e-6f
                          ? glm::normalize(frame.light.direction)
                          : glm::vec3(0, -1, 0);
  return u;
}

}  // namespace tov::gl
