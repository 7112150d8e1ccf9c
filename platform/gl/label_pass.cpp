/*
 * Draws text that stands in the 3D scene as textured quads, in two steps per frame. Build lays out
 * each label, turns its glyphs into world-space triangles grouped by atlas page, and joins the
 * groups into one vertex array with a range for each. Submit uploads that array and draws the
 * ranges, switching texture between them. GlyphTextures::Sync belongs between the two steps, since
 * Submit looks up page textures and texel sizes there. Initialize has to succeed before Submit.
 */
#include "platform/gl/label_pass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/gl/glyph_shading.h"

namespace tov::gl {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aOutlineSolid;
layout(location = 5) in vec4 aUvBounds;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vUvBounds;
out vec4 vColor;
out vec4 vOutline;
out vec2 vOutlineSolid;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vUvBounds = aUvBounds;
  vColor = aColor;
  vOutline = aOutline;
  vOutlineSolid = aOutlineSolid;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The shared glyph functions are spliced in ahead of main because GLSL needs them declared before
// use. Colours are premultiplied by alpha, so fog fades a label by scaling all four channels: with
// fog from 50 to 150, a fragment at distance 100 gets f = 0.5 and is drawn at half strength. The
// lower bound of 0.001 avoids a division by zero when both distances are equal.
const std::string kFragmentShader = std::string(R"(#version 330 core
in vec2 vUv;
in vec4 vUvBounds;
in vec4 vColor;
in vec4 vOutline;
in vec2 vOutlineSolid;
in vec3 vWorld;
uniform sampler2D uAtlas;
uniform vec2 uTexel;
uniform vec3 uCameraPos;
uniform vec3 uFog;
out vec4 oColor;
)") + kGlyphShadingGlsl + R"(
void main() {
  vec4 c = vOutlineSolid.y > 0.5 ? vec4(vColor.rgb * vColor.a, vColor.a)
                                  : ShadeGlyph(uAtlas, vUv, vUvBounds, uTexel, vColor, vOutline, vOutlineSolid.x);
  if (uFog.z > 0.5) {
    float f = clamp((distance(uCameraPos, vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c *= 1.0 - f;
  }
  if (c.a <= 0.002) discard;
  oColor = c;
}
)";

}  // namespace

LabelPass::~LabelPass() {
  if (vao_ != 0) gl_.DeleteVertexArrays(1, &vao_);
  if (vbo_ != 0) gl_.DeleteBuffers(1, &vbo_);
}

// The program is built first, so a shader failure returns before any buffer exists. The vertex
// array records the layout together with the buffer bound at each pointer call; locations 0 to 5
// must match the vertex shader's inputs.
bool LabelPass::Initialize(std::string& error) {
  if (!program_.Build(gl_, "label", kVertexShader, kFragmentShader.c_str(), error)) return false;
  gl_.GenVertexArrays(1, &vao_);
  gl_.GenBuffers(1, &vbo_);
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
  gl_.EnableVertexAttribArray(3);
  gl_.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, outline)));
  gl_.EnableVertexAttribArray(4);
  gl_.VertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, outlineSolid)));
  gl_.EnableVertexAttribArray(5);
  gl_.VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uvBounds)));
  gl_.BindVertexArray(0);
  return true;
}

void LabelPass::Build(const render::RenderFrame& frame, const FrameUniforms& u, TextSource& text,
                      RenderStats& stats) {
  // Clearing before the early return makes Submit draw nothing in a frame without labels, instead
  // of repeating the previous frame's text.
  all_.clear();
  ranges_.clear();
  if (frame.labels.empty()) return;
  for (auto& v : byPage_) v.clear();
  const float padding = static_cast<float>(text.GlyphPadding());
  for (const render::TextLabel& label : frame.labels) {
    if (label.text.empty() || !frame.camera.DrawsLayer(label.layer) || label.pixelSize <= 0.0f)
      continue;
    // With a perspective camera, a label whose anchor lies nearer than the near plane, or behind
    // the camera, is dropped whole before the cost of layout.
    if (!frame.camera.orthographic &&
        glm::dot(label.position - u.cameraPosition, u.cameraForward) < frame.camera.nearClip)
      continue;
    text.Layout(label.text, label.pixelSize, 0.0f, render::TextAlign::Center, block_);
    // World units per layout pixel: a label 0.5 high laid out at 50 pixels gives 0.01, so a block
    // 200 pixels wide spans 2 units.
    const float s = label.height / label.pixelSize;
    const glm::vec3 right = label.billboard ? u.cameraRight : label.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = label.billboard ? u.cameraUp : label.rotation * glm::vec3(0, 1, 0);
    // The quad must be larger than the glyph for an outline to show around it, but growth stops at
    // the atlas padding so that it does not reach into neighbouring glyphs.
    const float grow = label.outlineColor.a > 0.0f ? std::min(label.outlineWidth, padding) : 0.0f;
    const glm::vec2 half = block_.size * 0.5f;
    for (const GlyphQuad& g : block_.glyphs) {
      // Inline sprites have no place in scene labels.
      if (g.kind == GlyphKind::Sprite || (g.kind == GlyphKind::Glyph && g.page < 0)) continue;
      const bool solid = g.kind == GlyphKind::Solid;
      // Group 0 holds solid rectangles and page p goes to group p + 1, so a glyph on page 2 lands
      // in group 3.
      const size_t group = solid ? 0 : static_cast<size_t>(g.page) + 1;
      if (group >= byPage_.size()) byPage_.resize(group + 1);
      const glm::vec2 extent = g.max - g.min;
      // Texture distance per layout pixel, used to grow the UVs in step with the quad. A glyph 20
      // pixels wide covering u 0.10 to 0.14 gives 0.002, so growing by 3 widens it to 0.094 to
      // 0.146. An empty extent gives 0 rather than a division by zero.
      const glm::vec2 uvPerPixel =
          glm::vec2(extent.x > 0 ? (g.uvMax.x - g.uvMin.x) / extent.x : 0.0f,
                    extent.y > 0 ? (g.uvMax.y - g.uvMin.y) / extent.y : 0.0f);
      const float e = solid ? 0.0f : grow;
      const glm::vec2 p0 = g.min - e, p1 = g.max + e;
      const glm::vec2 t0 = g.uvMin - uvPerPixel * e, t1 = g.uvMax + uvPerPixel * e;
      const glm::vec4 bounds(glm::min(t0, t1), glm::max(t0, t1));
      const glm::vec4 color = label.color * g.tint;
      const glm::vec2 outlineSolid(label.outlineWidth, solid ? 1.0f : 0.0f);
      auto corner = [&](glm::vec2 p, glm::vec2 t) {
        // The label's position is the centre of the block. Layout y runs downwards, hence half.y -
        // p.y along the up axis.
        const glm::vec3 pos =
            label.position + right * ((p.x - half.x) * s) + up * ((half.y - p.y) * s);
        return Vertex{pos, t, bounds, color, label.outlineColor, outlineSolid};
      };
      const Vertex a = corner(p0, t0), b = corner({p1.x, p0.y}, {t1.x, t0.y});
      const Vertex c = corner(p1, t1), d = corner({p0.x, p1.y}, {t0.x, t1.y});
      auto& out = byPage_[group];
      out.insert(out.end(), {a, b, c, a, c, d});
      ++stats.labelGlyphs;
    }
  }
  ranges_.resize(byPage_.size());
  for (size_t group = 0; group < byPage_.size(); ++group) {
    // The start is read before appending: 6 solid vertices followed by 12 for page 0 give ranges
    // {0, 6} and {6, 12}.
    ranges_[group] = {all_.size(), byPage_[group].size()};
    all_.insert(all_.end(), byPage_[group].begin(), byPage_[group].end());
  }
}

void LabelPass::Submit(const FrameUniforms& u, const GlyphTextures& pages, GLuint solidTexture,
                       RenderStats& stats) {
  if (all_.empty()) return;

  program_.Use();
  gl_.UniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(u.viewProj));
  const glm::vec3 cam = u.cameraPosition, fog = u.FogParams();
  gl_.Uniform3f(program_.Uniform("uCameraPos"), cam.x, cam.y, cam.z);
  gl_.Uniform3f(program_.Uniform("uFog"), fog.x, fog.y, fog.z);
  gl_.Uniform1i(program_.Uniform("uAtlas"), 0);
  gl_.Enable(GL_DEPTH_TEST);
  // Labels are still hidden by nearer geometry but leave no depth of their own, so the transparent
  // parts of a quad cannot block what is drawn later.
  gl_.DepthMask(GL_FALSE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.Disable(GL_CULL_FACE);
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all_.size() * sizeof(Vertex)),
                 all_.data(), GL_STREAM_DRAW);
  gl_.ActiveTexture(GL_TEXTURE0);
  for (size_t group = 0; group < ranges_.size(); ++group) {
    if (ranges_[group].second == 0) continue;
    const int page = static_cast<int>(group) - 1;
    const GLuint texture = page >= 0 ? pages.Texture(page) : solidTexture;
    if (texture == 0) continue;
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    const glm::vec2 texel = page >= 0 ? pages.TexelSize(page) : glm::vec2(0.0f);
    gl_.Uniform2f(program_.Uniform("uTexel"), texel.x, texel.y);
    gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(ranges_[group].first),
                   static_cast<GLsizei>(ranges_[group].second));
    ++stats.drawCalls;
  }
  gl_.BindVertexArray(0);
  gl_.DepthMask(GL_TRUE);
}

}  // namespace tov::gl
