/*
 * Turns a frame's blob shadows and particles into instanced quads, blended with premultiplied
 * colour over what is already drawn. Each draw call filters the frame's list into the shared
 * quads_ buffer, sets uniforms and state, and hands the buffer to Submit for upload. The vertex
 * shaders make the four corners from gl_VertexID, so the buffer holds one record per quad.
 * Initialize must succeed before anything is drawn.
 */
#include "platform/gl/billboard_pass.h"

#include <glm/gtc/type_ptr.hpp>

namespace tov::gl {

namespace {

// Vertex ids 0 to 3 become corners (-1,-1), (1,-1), (-1,1), (1,1), in triangle strip order. The w
// component is used as a half extent along x and z, and the 0.02 lift keeps the quad from fighting
// with ground at the same height.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec4 iCentreSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vOpacity;
out vec3 vWorld;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vCorner = c;
  vOpacity = iColor.a;
  vec3 world = iCentreSize.xyz + vec3(c.x * iCentreSize.w, 0.02, c.y * iCentreSize.w);
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Opacity is full out to a quarter of the radius and reaches zero at the rim, so the quad's
// corners stay invisible. With opacity 0.3 at r = 0.625, smoothstep gives 0.5 and alpha becomes
// 0.15. Fog thins the shadow instead of tinting it.
const char* kShadowFragment = R"(#version 330 core
in vec2 vCorner;
in float vOpacity;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFog;
out vec4 oColor;
void main() {
  float r = length(vCorner);
  float a = vOpacity * (1.0 - smoothstep(0.25, 1.0, r));
  if (uFog.z > 0.5) {
    float d = distance(uCameraPos, vWorld);
    a *= 1.0 - clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  }
  oColor = vec4(0.08, 0.08, 0.2, 1.0) * a;
}
)";

// The camera's right and up vectors span the quad, and the 0.5 turns the size, a diameter, into a
// half extent.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iCentreSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vCorner = c;
  vColor = iColor;
  vec3 world = iCentreSize.xyz + (uRight * c.x + uUp * c.y) * (iCentreSize.w * 0.5);
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// uAdditive selects the blend mode: at 1 the centre gains up to 0.35 of white, output alpha is 0
// and fog fades the glow out; at 0 fog mixes the colour towards uFogColor and leaves alpha alone.
// The max with 0.001 avoids dividing by zero when fog start and end coincide.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform float uAdditive;
out vec4 oColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  vec3 rgb = vColor.rgb + (1.0 - smoothstep(0.0, 0.45, r)) * 0.35 * uAdditive;
  if (uFog.z > 0.5) {
    float f = clamp((distance(uCameraPos, vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f * (1.0 - uAdditive));
    a *= 1.0 - f * uAdditive;
  }
  oColor = vec4(rgb * a, a * (1.0 - uAdditive));
}
)";

}  // namespace

// Needs the OpenGL context still current, and the GlApi held by reference still alive.
BillboardPass::~BillboardPass() {
  if (vao_ != 0) gl_.DeleteVertexArrays(1, &vao_);
  if (vbo_ != 0) gl_.DeleteBuffers(1, &vbo_);
}

bool BillboardPass::Initialize(std::string& error) {
  if (!shadowProgram_.Build(gl_, "shadow", kShadowVertex, kShadowFragment, error)) return false;
  if (!particleProgram_.Build(gl_, "particle", kParticleVertex, kParticleFragment, error))
    return false;
  gl_.GenVertexArrays(1, &vao_);
  gl_.GenBuffers(1, &vbo_);
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Locations 0 and 1 read the two vec4 halves of Quad, at byte offsets 0 and 16, so the struct's
  // field order must match the shaders.
  for (GLuint loc = 0; loc < 2; ++loc) {
    gl_.EnableVertexAttribArray(loc);
    gl_.VertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Quad),
                            reinterpret_cast<void*>(loc * sizeof(glm::vec4)));
    // Advances once per instance; otherwise the four corners of a quad would read four different
    // records.
    gl_.VertexAttribDivisor(loc, 1);
  }
  gl_.BindVertexArray(0);
  return true;
}

void BillboardPass::SetCommon(ShaderProgram& program, const FrameUniforms& u) {
  program.Use();
  gl_.UniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(u.viewProj));
  const glm::vec3 cam = u.cameraPosition, fog = u.FogParams(), fc = u.light.fogColor;
  gl_.Uniform3f(program.Uniform("uCameraPos"), cam.x, cam.y, cam.z);
  gl_.Uniform3f(program.Uniform("uFog"), fog.x, fog.y, fog.z);
  gl_.Uniform3f(program.Uniform("uFogColor"), fc.x, fc.y, fc.z);
}

void BillboardPass::Submit(const std::vector<Quad>& quads, RenderStats& stats) {
  if (quads.empty()) return;
  gl_.BindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array's state, so it has to be set again
  // before the upload.
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(Quad)),
                 quads.data(), GL_STREAM_DRAW);
  gl_.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads.size()));
  ++stats.drawCalls;
  gl_.BindVertexArray(0);
}

void BillboardPass::DrawShadows(const render::RenderFrame& frame, const FrameUniforms& u,
                                RenderStats& stats) {
  quads_.clear();
  for (const render::BlobShadow& s : frame.shadows) {
    // Skipped shadows are left out of stats.shadows too.
    if (!frame.camera.DrawsLayer(s.layer) || s.radius <= 0.0f || s.opacity <= 0.0f) continue;
    quads_.push_back({glm::vec4(s.position, s.radius), glm::vec4(0, 0, 0, s.opacity)});
  }
  if (quads_.empty()) return;
  stats.shadows += static_cast<int>(quads_.size());
  SetCommon(shadowProgram_, u);
  gl_.Enable(GL_DEPTH_TEST);
  // Depth is tested but not written, so overlapping soft quads blend instead of cutting each other
  // off at their transparent corners.
  gl_.DepthMask(GL_FALSE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.Disable(GL_CULL_FACE);
  Submit(quads_, stats);
  // Must be restored, because a depth clear also obeys this mask.
  gl_.DepthMask(GL_TRUE);
}

void BillboardPass::DrawParticles(const render::RenderFrame& frame, const FrameUniforms& u,
                                  RenderStats& stats) {
  if (frame.particles.empty()) return;
  SetCommon(particleProgram_, u);
  const glm::vec3 r = u.cameraRight, up = u.cameraUp;
  gl_.Uniform3f(particleProgram_.Uniform("uRight"), r.x, r.y, r.z);
  gl_.Uniform3f(particleProgram_.Uniform("uUp"), up.x, up.y, up.z);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthMask(GL_FALSE);
  gl_.Enable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
  // Alpha particles go first so that they cannot cover the additive glow. Within a mode, particles
  // keep the frame's order; nothing sorts them by depth.
  for (render::ParticleBlend blend :
       {render::ParticleBlend::Alpha, render::ParticleBlend::Additive}) {
    quads_.clear();
    for (const render::Particle& p : frame.particles)
      if (p.blend == blend && p.size > 0.0f)
        quads_.push_back({glm::vec4(p.position, p.size), p.color});
    if (quads_.empty()) continue;
    const bool additive = blend == render::ParticleBlend::Additive;
    gl_.Uniform1f(particleProgram_.Uniform("uAdditive"), additive ? 1.0f : 0.0f);
    // Premultiplied colour: alpha 0 from the shader makes the same function additive.
    gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stats.particles += static_cast<int>(quads_.size());
    Submit(quads_, stats);
  }
  gl_.DepthMask(GL_TRUE);
}

}  // namespace tov::gl
