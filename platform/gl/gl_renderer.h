#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_frame.h"
#include "platform/gl/billboard_pass.h"
#include "platform/gl/box_text_source.h"
#include "platform/gl/edge_smooth_pass.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/glyph_textures.h"
#include "platform/gl/label_pass.h"
#include "platform/gl/mesh_pass.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/sky_pass.h"
#include "platform/gl/sprite_store.h"
#include "platform/gl/ui_pass.h"

namespace tov::gl {

// Draws a RenderFrame with OpenGL 3.3 core into the bound framebuffer: sky,
// opaque meshes, blob shadows, blended meshes, particles, scene labels, UI.
class GlRenderer {
 public:
  explicit GlRenderer(const GlApi& gl);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and uploads the built-in meshes. Needs a current context.
  bool Initialize(std::string& error);

  // Text comes from `source` (not owned; must outlive the renderer or be
  // replaced). Null restores the box stand-in.
  void SetTextSource(TextSource* source);

  render::MeshId UploadMesh(const render::MeshData& mesh);
  render::SpriteId UploadSprite(const render::Image& image);
  // Puts a sprite under a chosen id (false for id 0 or a bad image).
  bool SetSprite(render::SpriteId id, const render::Image& image) {
    return sprites_.Set(id, image);
  }
  // The UI's pictures from a source, under the sprite table's ids.
  int LoadSprites(SpriteSource& source, float scale) { return sprites_.Load(source, scale); }
  // Sprites that texts show for <sprite=n>: entry n.
  void SetInlineSprites(std::vector<render::SpriteId> sprites) {
    inlineSprites_ = std::move(sprites);
  }

  // Figures whose bounding sphere covers fewer pixels of screen height than
  // this draw their coarse version (0: always full detail).
  void SetLowDetailPixels(float pixels);

  // Smooths the edges of full-screen camera frames (sky or colour cleared)
  // with one post pass before the UI is drawn, unless the bound framebuffer
  // is multisampled already. Off by default.
  void SetEdgeSmoothing(bool on) { edgeSmoothing_ = on; }
  bool EdgeSmoothing() const { return edgeSmoothing_; }

  void Render(const render::RenderFrame& frame, int width, int height);
  const RenderStats& Stats() const { return stats_; }

 private:
  const GlApi& gl_;
  MeshPass meshes_;
  SkyPass sky_;
  BillboardPass billboards_;
  LabelPass labels_;
  UiPass ui_;
  EdgeSmoothPass edges_;
  SpriteStore sprites_;
  GlyphTextures glyphPages_;
  BoxTextSource boxText_;
  TextSource* text_ = &boxText_;
  std::vector<render::SpriteId> inlineSprites_;
  RenderStats stats_;
  std::vector<std::pair<render::MeshId, render::MeshId>> lowDetail_;  // full, coarse
  bool edgeSmoothing_ = false;
  bool ready_ = false;
};

}  // namespace tov::gl
