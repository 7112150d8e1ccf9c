#pragma once
#include <string>
#include <vector>

#include "engine/render/render_frame.h"
#include "platform/gl/frame_uniforms.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/glyph_textures.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/shader_program.h"
#include "platform/gl/text_source.h"

namespace tov::gl {

// Text in the scene (gate numbers and the like), one draw per atlas page.
class LabelPass {
 public:
  explicit LabelPass(const GlApi& gl) : gl_(gl) {}
  LabelPass(const LabelPass&) = delete;
  LabelPass& operator=(const LabelPass&) = delete;
  ~LabelPass();

  bool Initialize(std::string& error);
  // Lays out the labels (which may add glyphs to the atlas pages)...
  void Build(const render::RenderFrame& frame, const FrameUniforms& u, TextSource& text,
             RenderStats& stats);
  // ...then draws them once the pages are uploaded.
  // `solidTexture` is bound for solid rectangles (any valid texture).
  void Submit(const FrameUniforms& u, const GlyphTextures& pages, GLuint solidTexture,
              RenderStats& stats);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 uvBounds;  // the glyph's rectangle in the atlas, grown by the padding
    glm::vec4 color;
    glm::vec4 outline;
    glm::vec2 outlineSolid;  // outline width in texels, 1 for a solid rectangle
  };
  const GlApi& gl_;
  ShaderProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  TextBlock block_;
  std::vector<std::vector<Vertex>> byPage_;  // [0] solid rectangles, [p + 1] atlas page p
  std::vector<Vertex> all_;
  std::vector<std::pair<size_t, size_t>> ranges_;  // first vertex, count per page
};

}  // namespace tov::gl
