#pragma once
#include <string>
#include <vector>

#include "engine/render/render_frame.h"
#include "platform/gl/frame_uniforms.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/shader_program.h"

namespace tov::gl {

// Instanced soft quads: blob shadows lying on the ground and particles facing
// the camera. One draw for all shadows, one per particle blend mode.
class BillboardPass {
 public:
  explicit BillboardPass(const GlApi& gl) : gl_(gl) {}
  BillboardPass(const BillboardPass&) = delete;
  BillboardPass& operator=(const BillboardPass&) = delete;
  ~BillboardPass();

  bool Initialize(std::string& error);
  void DrawShadows(const render::RenderFrame& frame, const FrameUniforms& u, RenderStats& stats);
  void DrawParticles(const render::RenderFrame& frame, const FrameUniforms& u, RenderStats& stats);

 private:
  struct Quad {
    glm::vec4 centreSize;  // xyz, size (radius for shadows, diameter for particles)
    glm::vec4 color;
  };
  void Submit(const std::vector<Quad>& quads, RenderStats& stats);
  void SetCommon(ShaderProgram& program, const FrameUniforms& u);

  const GlApi& gl_;
  ShaderProgram shadowProgram_;
  ShaderProgram particleProgram_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Quad> quads_;
};

}  // namespace tov::gl
