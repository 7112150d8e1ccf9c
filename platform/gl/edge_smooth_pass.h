#pragma once
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/shader_program.h"

namespace tov::gl {

// Smooths the stair-steps along edges after the scene is drawn, in one
// full-screen pass: the scene goes into a picture of the target's size, and
// each pixel where the brightness around it jumps is blended along the edge
// it lies on (flat areas come out unchanged). On the software renderer this
// costs a fraction of multisampling, which shades and stores every covered
// sample several times.
class EdgeSmoothPass {
 public:
  explicit EdgeSmoothPass(const GlApi& gl) : gl_(gl) {}
  EdgeSmoothPass(const EdgeSmoothPass&) = delete;
  EdgeSmoothPass& operator=(const EdgeSmoothPass&) = delete;
  ~EdgeSmoothPass();

  bool Initialize(std::string& error);
  // Binds the scene picture (made or remade at width × height) for drawing
  // and remembers the framebuffer that was bound. False when the picture
  // cannot be made (the caller then draws straight into its framebuffer).
  bool Begin(int width, int height);
  // Draws the smoothed picture into the framebuffer bound at Begin and
  // leaves that framebuffer bound.
  void Finish(RenderStats& stats);

 private:
  void Release();
  const GlApi& gl_;
  ShaderProgram program_;
  GLuint vao_ = 0;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  GLuint into_ = 0;
  bool failed_ = false;  // the driver refused the picture once: do not retry every frame
};

}  // namespace tov::gl
