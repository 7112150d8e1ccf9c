#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/text_source.h"

namespace tov::gl {

// GPU copies (R8 textures) of a text source's atlas pages; changed rows are
// re-uploaded when a page's version moves on.
class GlyphTextures {
 public:
  explicit GlyphTextures(const GlApi& gl) : gl_(gl) {}
  GlyphTextures(const GlyphTextures&) = delete;
  GlyphTextures& operator=(const GlyphTextures&) = delete;
  ~GlyphTextures();

  void Sync(TextSource& source);
  // 0 when the page does not exist.
  GLuint Texture(int page) const;
  glm::vec2 TexelSize(int page) const;
  // Forget every page (the text source was replaced).
  void Reset();

 private:
  struct Page {
    GLuint texture = 0;
    int width = 0, height = 0;
    uint64_t version = 0;
  };
  const GlApi& gl_;
  std::vector<Page> pages_;
};

}  // namespace tov::gl
