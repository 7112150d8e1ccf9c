#pragma once
#include <string>
#include <vector>

#include "engine/render/ui_list.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/glyph_textures.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/shader_program.h"
#include "platform/gl/sprite_store.h"
#include "platform/gl/text_source.h"

namespace tov::gl {

// The UI over the scene: rounded panels, sprites with fill amounts, texts,
// clip rectangles and alpha, drawn in list order. Consecutive items share a
// draw until a different sprite or atlas page is needed.
class UiPass {
 public:
  explicit UiPass(const GlApi& gl) : gl_(gl) {}
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;
  ~UiPass();

  bool Initialize(std::string& error);
  // Lays out the items (texts may add glyphs to the atlas pages)...
  // `inlineSprites[n]` is the sprite drawn for <sprite=n> in texts.
  void Build(const render::UiList& ui, TextSource& text, const SpriteStore& sprites,
             const std::vector<render::SpriteId>& inlineSprites, RenderStats& stats);
  // ...then draws them once the pages are uploaded.
  void Submit(int width, int height, const GlyphTextures& pages, const SpriteStore& sprites,
              RenderStats& stats);

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 local;     // offset from the rect centre, half size
    glm::vec4 shape;     // corner radius, mode, border width, outline width
    glm::vec4 fill;      // method, amount, origin, clockwise
    glm::vec4 clip;      // x0, y0, x1, y1
    glm::vec4 extra;     // border or outline colour
    glm::vec4 uvBounds;  // a glyph's rectangle in the atlas, grown by the padding
  };
  struct Batch {
    GLuint sprite = 0;
    int page = -1;
    size_t first = 0, count = 0;
  };

  void AddQuad(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& t0, const glm::vec2& t1,
               const Vertex& common, GLuint sprite, int page);
  void AddShape(const render::UiItem& item, const glm::vec4& clip, const SpriteStore& sprites);
  void AddText(const render::UiItem& item, const glm::vec4& clip, TextSource& text,
               const SpriteStore& sprites, const std::vector<render::SpriteId>& inlineSprites);

  const GlApi& gl_;
  ShaderProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  // The turn of the item being added, about its rectangle's centre.
  float turnCos_ = 1.0f, turnSin_ = 0.0f;
  glm::vec2 turnCentre_{0.0f};
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  TextBlock block_;
  float padding_ = 0.0f;
};

}  // namespace tov::gl
