#pragma once
#include <vector>

#include "engine/render/image.h"
#include "engine/render/ui_list.h"
#include "engine/ui/sprite_source.h"
#include "platform/gl/gl_api.h"

namespace tov::gl {

// RGBA textures for UI images, by sprite id; id 0 is a white texel.
class SpriteStore {
 public:
  explicit SpriteStore(const GlApi& gl) : gl_(gl) {}
  SpriteStore(const SpriteStore&) = delete;
  SpriteStore& operator=(const SpriteStore&) = delete;
  ~SpriteStore();

  void Initialize();
  // The next free id; kNoSprite when the image is empty or its pixel buffer
  // is too small.
  render::SpriteId Upload(const render::Image& image);
  // Puts the image under a chosen id (the engine's sprite table numbering),
  // replacing what was there. False for id 0 or a bad image.
  bool Set(render::SpriteId id, const render::Image& image);
  // Draws every picture of the source at `scale`, registers it in the
  // engine's sprite table and uploads it under the table's id. Returns how
  // many were loaded (placeholders included).
  int Load(SpriteSource& source, float scale);
  // The white texture for unknown ids.
  GLuint Texture(render::SpriteId id) const;

 private:
  GLuint Create(int width, int height, const uint8_t* rgba);
  const GlApi& gl_;
  GLuint white_ = 0;
  std::vector<GLuint> textures_;
};

}  // namespace tov::gl
