#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/sprite_table.h"

namespace tov {

// One UI picture as a source delivers it: its name in the sprite table, its
// size and nine-slice borders in canvas units, and its pixels drawn at the
// scale asked for (so `pixels` is about size × scale).
struct SpriteArt {
  std::string name;
  glm::vec2 size{0.0f};
  glm::vec4 border{0.0f};  // left, top, right, bottom
  render::Image pixels;
  bool placeholder = false;  // the picture could not be read; a stand-in is drawn
};

// Where the UI's pictures come from (the platform reads vector art; tests
// hand in pixels of their own). Pictures that cannot be read come back as
// placeholders, with a log line naming what was wrong.
class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  // Every picture, drawn at `scale` screen pixels per canvas unit.
  virtual std::vector<SpriteArt> Load(float scale) = 0;
};

// Puts each picture into the sprite table and hands its pixels to `upload`
// under the table's id. Returns how many were registered.
int RegisterSprites(const std::vector<SpriteArt>& art,
                    const std::function<void(SpriteId, const render::Image&)>& upload);

}  // namespace tov
