/*
 * Owns the framebuffers behind an offscreen picture. Create makes the one that is drawn into and,
 * when multisampled, a second plain one, since multisampled pixels can be neither read back nor
 * stretched directly. BlitTo and ReadPixels first resolve the drawing into that second one, on
 * each call, so they show what has been drawn so far. A handle of 0 means "not made", which
 * Release and ReadPixels rely on. The GL context must be current for all of this, destruction
 * included.
 */
#include "platform/sdl/offscreen_target.h"

#include <algorithm>
#include <cstring>

namespace tov::sdl {

OffscreenTarget::~OffscreenTarget() {
  Release();
}

// Setting the handles back to 0 makes a second call do nothing, so Create, its failure path and
// the destructor can all use it.
void OffscreenTarget::Release() {
  const GLuint fbos[] = {drawFbo_, resolveFbo_};
  const GLuint rbos[] = {drawColor_, drawDepth_, resolveColor_};
  for (GLuint f : fbos)
    if (f != 0) gl_.DeleteFramebuffers(1, &f);
  for (GLuint r : rbos)
    if (r != 0) gl_.DeleteRenderbuffers(1, &r);
  drawFbo_ = drawColor_ = drawDepth_ = resolveFbo_ = resolveColor_ = 0;
}

// Drops the old target before checking anything, so a failed call leaves no target at all, even if
// there was one before.
bool OffscreenTarget::Create(int width, int height, int samples, std::string& error) {
  Release();
  if (width <= 0 || height <= 0) {
    error = "offscreen target size must be positive, got " + std::to_string(width) + " x " +
            std::to_string(height);
    return false;
  }
  GLint maxSamples = 0;
  gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 8 where the driver offers 4 gives 4. A result of 1 is turned into 0 below, so
  // samples_ is either 0 or at least 2.
  samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
  if (samples_ < 2) samples_ = 0;
  width_ = width;
  height_ = height;

  auto storage = [&](GLuint rbo, GLenum format, int count) {
    gl_.BindRenderbuffer(GL_RENDERBUFFER, rbo);
    if (count > 0)
      gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
    else
      gl_.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  gl_.GenFramebuffers(1, &drawFbo_);
  gl_.GenRenderbuffers(1, &drawColor_);
  gl_.GenRenderbuffers(1, &drawDepth_);
  // Colour and depth must have the same sample count, or the framebuffer is incomplete.
  storage(drawColor_, GL_RGBA8, samples_);
  storage(drawDepth_, GL_DEPTH_COMPONENT24, samples_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
  GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
  // Made only once the first framebuffer is complete; status then speaks for the second. It has no
  // depth, as only colour is ever copied out.
  if (status == GL_FRAMEBUFFER_COMPLETE && samples_ > 0) {
    gl_.GenFramebuffers(1, &resolveFbo_);
    gl_.GenRenderbuffers(1, &resolveColor_);
    storage(resolveColor_, GL_RGBA8, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                resolveColor_);
    status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
  // Done before the check so that success and failure alike leave framebuffer 0 bound, not the one
  // the caller had.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "offscreen framebuffer is incomplete (status " + std::to_string(status) + ")";
    Release();
    return false;
  }
  return true;
}

// Changes only the binding; the viewport is left to the caller.
void OffscreenTarget::Bind() const {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void OffscreenTarget::Unbind() const {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves `framebuffer` bound for both reading and drawing.
void OffscreenTarget::BlitTo(GLuint framebuffer, int width, int height) const {
  GLuint source = drawFbo_;
  if (resolveFbo_ != 0) {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving requires equal source and destination sizes, so the stretch has to wait for the
    // second blit.
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    source = resolveFbo_;
  }
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Returns an empty image when nothing has been created.
render::Image OffscreenTarget::ReadPixels() const {
  render::Image image;
  if (drawFbo_ == 0) return image;
  GLuint source = drawFbo_;
  if (samples_ > 0) {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    source = resolveFbo_;
  }
  image.width = width_;
  image.height = height_;
  // The cast comes first so that the product is worked out in size_t and cannot overflow an int.
  image.pixels.resize(static_cast<size_t>(width_) * height_ * 4);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
  gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
  // Rows are packed without gaps, as the flip below assumes: with an alignment of 8, a 3-pixel row
  // of 12 bytes would be padded to 16.
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // Binds the drawing framebuffer again, so rendering into this target can go on.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  // GL rows start at the bottom; images start at the top.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4 then 1 and 3 change places,
  // and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = image.pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = image.pixels.data() + static_cast<size_t>(height_ - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return image;
}

}  // namespace tov::sdl
