#pragma once
#include <glm/glm.hpp>

#include "engine/render/render_frame.h"

namespace tov::gl {

// Per-frame values every pass reads, derived once from the frame's camera and light.
struct FrameUniforms {
  int width = 1;
  int height = 1;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProj{1.0f};
  glm::mat4 inverseViewProj{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 cameraRight{1, 0, 0};
  glm::vec3 cameraUp{0, 1, 0};
  glm::vec3 cameraForward{0, 0, 1};
  render::LightSettings light;

  static FrameUniforms From(const render::RenderFrame& frame, int width, int height);
  // Fog parameters for shaders: start, end, 1 when fog is on.
  glm::vec3 FogParams() const { return {light.fogStart, light.fogEnd, light.fog ? 1.0f : 0.0f}; }
};

}  // namespace tov::gl
