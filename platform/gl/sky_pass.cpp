/*
 * Paints the sky gradient and the decorated side panels around a narrower view. Both use one
 * vertex shader and one empty vertex array, and differ in fragment shader and depth state.
 * Initialize must succeed before either draw; Draw then relies on the depth buffer the opaque
 * scene has filled.
 */
#include "platform/gl/sky_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/full_screen_triangle.h"

namespace tov::gl {

namespace {

// Makes one oversized triangle from the vertex index alone: indices 0, 1, 2 give (-1, -1), (3,
// -1), (-1, 3), which covers the whole screen. Depth 1.0 puts it on the far plane.
const char* kVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes to get its view ray. At or below the horizon
// (dir.y <= 0) the colour is uHorizon, and from dir.y = 0.55, about 33 degrees up, it is fully
// uTop.
const char* kFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 oColor;
void main() {
  vec4 nearP = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 farP = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
  float k = smoothstep(0.0, 0.55, dir.y);
  oColor = vec4(mix(uHorizon, uTop, k), 1.0);
}
)";

// The sides of a screen wider than the view: the setting's sky, darkened,
// with a soft diagonal weave, a shadow falling off the view's edges and a
// bright bevel along them, like a phone game shown on a desktop.
const char* kBackdropShader = R"(#version 330 core
uniform vec4 uStrip;  // strip x, strip width, screen width, screen height (pixels)
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 oColor;
void main() {
  vec2 p = gl_FragCoord.xy;
  float left = uStrip.x, right = uStrip.x + uStrip.y;
  if (p.x >= left && p.x < right) discard;
  float d = p.x < left ? left - p.x : p.x - right;
  float t = p.y / uStrip.w;
  vec3 base = mix(uHorizon * 0.62, uTop * 0.5, t);
  float weave = step(0.5, fract((p.x + p.y) / 64.0)) * 0.05 + step(0.5, fract((p.x - p.y) / 64.0)) * 0.04;
  base *= 1.0 - weave;
  float outer = min(p.x, uStrip.z - p.x) / max(uStrip.z, 1.0);
  base *= 0.82 + 0.18 * smoothstep(0.0, 0.2, outer);
  base *= 1.0 - 0.45 * exp(-d / 26.0);
  base = mix(base, vec3(1.0), 0.55 * (1.0 - smoothstep(2.0, 7.0, d)));
  oColor = vec4(base, 1.0);
}
)";

}  // namespace

// All sizes are in window pixels, because the shader compares them with gl_FragCoord. With stripX
// 400 and stripWidth 500, pixels 400 to 899 are discarded and keep the view's image.
void SkyPass::DrawBackdrop(const FrameUniforms& u, int stripX, int stripWidth, int width,
                           int height, RenderStats& stats) {
  backdrop_.Use();
  gl_.Uniform4f(backdrop_.Uniform("uStrip"), static_cast<float>(stripX),
                static_cast<float>(stripWidth), static_cast<float>(width),
                static_cast<float>(height));
  SetSkyColours(backdrop_, u);
  // The panels must cover whatever depth is stored there. The test stays off on return; Draw
  // switches it on again for itself.
  gl_.Disable(GL_DEPTH_TEST);
  DrawFullScreenTriangle(gl_, vao_, stats);
}

// GL writes uniforms to the program in use, so `program` must already be current when this is
// called.
void SkyPass::SetSkyColours(ShaderProgram& program, const FrameUniforms& u) {
  const glm::vec3 top = u.light.skyTopColor, horizon = u.light.skyHorizonColor;
  gl_.Uniform3f(program.Uniform("uTop"), top.x, top.y, top.z);
  gl_.Uniform3f(program.Uniform("uHorizon"), horizon.x, horizon.y, horizon.z);
}

SkyPass::~SkyPass() {
  if (vao_ != 0) gl_.DeleteVertexArrays(1, &vao_);
}

bool SkyPass::Initialize(std::string& error) {
  if (!program_.Build(gl_, "sky", kVertexShader, kFragmentShader, error)) return false;
  if (!backdrop_.Build(gl_, "backdrop", kVertexShader, kBackdropShader, error)) return false;
  // Holds no attributes, but a core profile context needs a vertex array bound to draw.
  gl_.GenVertexArrays(1, &vao_);
  return true;
}

void SkyPass::Draw(const FrameUniforms& u, RenderStats& stats) {
  program_.Use();
  gl_.UniformMatrix4fv(program_.Uniform("uInverseViewProj"), 1, GL_FALSE,
                       glm::value_ptr(u.inverseViewProj));
  SetSkyColours(program_, u);
  // Drawn after the opaque scene at the far plane: only uncovered pixels shade.
  gl_.Enable(GL_DEPTH_TEST);
  // The triangle's depth equals the usual clear value of 1.0, so GL_LESS would reject the sky
  // everywhere.
  gl_.DepthFunc(GL_LEQUAL);
  DrawFullScreenTriangle(gl_, vao_, stats);
}

}  // namespace tov::gl
