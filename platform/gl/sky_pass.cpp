#include "platform/gl/sky_pass.h"

#include <glm/gtc/type_ptr.hpp>

namespace tov::gl {

namespace {

const char* kVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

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

}  // namespace

SkyPass::~SkyPass() {
  if (vao_ != 0) gl_.DeleteVertexArrays(1, &vao_);
}

bool SkyPass::Initialize(std::string& error) {
  if (!program_.Build(gl_, "sky", kVertexShader, kFragmentShader, error)) return false;
  gl_.GenVertexArrays(1, &vao_);
  return true;
}

void SkyPass::Draw(const FrameUniforms& u, RenderStats& stats) {
  program_.Use();
  gl_.UniformMatrix4fv(program_.Uniform("uInverseViewProj"), 1, GL_FALSE,
                       glm::value_ptr(u.inverseViewProj));
  const glm::vec3 top = u.light.skyTopColor, horizon = u.light.skyHorizonColor;
  gl_.Uniform3f(program_.Uniform("uTop"), top.x, top.y, top.z);
  gl_.Uniform3f(program_.Uniform("uHorizon"), horizon.x, horizon.y, horizon.z);
  // Drawn after the opaque scene at the far plane: only uncovered pixels shade.
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
  gl_.BindVertexArray(vao_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  gl_.BindVertexArray(0);
  gl_.DepthMask(GL_TRUE);
}

}  // namespace tov::gl
