#include "platform/gl/edge_smooth_pass.h"

#include "platform/gl/full_screen_triangle.h"

namespace tov::gl {

namespace {

const char* kVertexShader = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Five plain taps: the pixel and its four neighbours (the software renderer
// runs every instruction for every pixel, so each tap counts; the picture's
// size comes in a uniform because asking the texture for it per pixel cost
// as much as the rest of the pass). Where the
// brightness range around the pixel is small it is left exactly as it is.
// Elsewhere the pixel is blended with its two neighbours along the edge it
// lies on: along a straight edge they match it and nothing changes (a thin
// line stays sharp), at a stair-step one of them lies across the step and
// the step turns into a half tone.
const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uPicture;
uniform vec2 uLast;  // the last pixel's column and row
out vec4 oColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = ivec2(uLast);
  vec4 centre = texelFetch(uPicture, p, 0);
  vec3 n = texelFetch(uPicture, min(p + ivec2(0, 1), last), 0).rgb;
  vec3 s = texelFetch(uPicture, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(uPicture, min(p + ivec2(1, 0), last), 0).rgb;
  vec3 w = texelFetch(uPicture, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
  float lm = Luma(centre.rgb), ln = Luma(n), ls = Luma(s), le = Luma(e), lw = Luma(w);
  float lo = min(lm, min(min(ln, ls), min(le, lw)));
  float hi = max(lm, max(max(ln, ls), max(le, lw)));
  // An edge running sideways has its brightness change up and down.
  bool sideways = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
  vec3 along = sideways ? e + w : n + s;
  vec3 smoothed = 0.5 * centre.rgb + 0.25 * along;
  bool edge = hi - lo >= max(0.05, hi * 0.125);
  oColor = vec4(edge ? smoothed : centre.rgb, centre.a);
}
)";

}  // namespace

EdgeSmoothPass::~EdgeSmoothPass() {
  Release();
  if (vao_ != 0) gl_.DeleteVertexArrays(1, &vao_);
}

void EdgeSmoothPass::Release() {
  if (fbo_ != 0) gl_.DeleteFramebuffers(1, &fbo_);
  if (color_ != 0) gl_.DeleteTextures(1, &color_);
  if (depth_ != 0) gl_.DeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool EdgeSmoothPass::Initialize(std::string& error) {
  if (!program_.Build(gl_, "edge smoothing", kVertexShader, kFragmentShader, error)) return false;
  gl_.GenVertexArrays(1, &vao_);
  return true;
}

bool EdgeSmoothPass::Begin(int width, int height) {
  if (failed_ || width <= 0 || height <= 0) return false;
  GLint into = 0;
  gl_.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &into);
  into_ = static_cast<GLuint>(into);
  if (fbo_ == 0 || width != width_ || height != height_) {
    Release();
    gl_.GenTextures(1, &color_);
    gl_.BindTexture(GL_TEXTURE_2D, color_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.GenRenderbuffers(1, &depth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_.GenFramebuffers(1, &fbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, into_);
    if (!complete) {
      Release();
      failed_ = true;
      return false;
    }
    width_ = width;
    height_ = height;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void EdgeSmoothPass::Finish(RenderStats& stats) {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, into_);
  gl_.Viewport(0, 0, width_, height_);
  program_.Use();
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, color_);
  gl_.Uniform1i(program_.Uniform("uPicture"), 0);
  gl_.Uniform2f(program_.Uniform("uLast"), static_cast<float>(width_ - 1),
                static_cast<float>(height_ - 1));
  gl_.Disable(GL_DEPTH_TEST);
  DrawFullScreenTriangle(gl_, vao_, stats);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  gl_.Enable(GL_DEPTH_TEST);
}

}  // namespace tov::gl
