#pragma once
#include <string>

#include "platform/gl/frame_uniforms.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/shader_program.h"

namespace tov::gl {

// Sky gradient behind everything, meeting the fog at the horizon; drawn after
// the opaque scene into the pixels it left empty.
class SkyPass {
 public:
  explicit SkyPass(const GlApi& gl) : gl_(gl) {}
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;
  ~SkyPass();

  bool Initialize(std::string& error);
  void Draw(const FrameUniforms& u, RenderStats& stats);
  // Fills the screen outside the view's strip (x, width in pixels).
  void DrawBackdrop(const FrameUniforms& u, int stripX, int stripWidth, int width, int height,
                    RenderStats& stats);

 private:
  // Both programs shade the same gradient from the frame's sky colours.
  void SetSkyColours(ShaderProgram& program, const FrameUniforms& u);
  const GlApi& gl_;
  ShaderProgram program_;
  ShaderProgram backdrop_;
  GLuint vao_ = 0;
};

}  // namespace tov::gl
