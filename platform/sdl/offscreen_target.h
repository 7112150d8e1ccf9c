#pragma once
#include <string>

#include "engine/render/image.h"
#include "platform/gl/gl_api.h"

namespace tov::sdl {

// A framebuffer object to render screenshots and tests into, optionally
// multisampled; pixels read back as top-down RGBA rows.
class OffscreenTarget {
 public:
  explicit OffscreenTarget(const gl::GlApi& gl) : gl_(gl) {}
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  ~OffscreenTarget();

  // samples 0 or 1: no multisampling; more is clamped to what the driver offers.
  bool Create(int width, int height, int samples, std::string& error);
  void Bind() const;    // render into this target
  void Unbind() const;  // back to the window
  render::Image ReadPixels() const;
  // Stretches the picture over `framebuffer` (0: the window) at
  // width × height, smoothly; a multisampled target is resolved first.
  void BlitTo(GLuint framebuffer, int width, int height) const;

  GLuint DrawFramebuffer() const { return drawFbo_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }

 private:
  void Release();

  const gl::GlApi& gl_;
  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;  // only when multisampled
};

}  // namespace tov::sdl
