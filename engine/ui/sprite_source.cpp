/*
 * Registers each picture in the sprite table and passes its pixels on under the id; refused
 * pictures are neither uploaded nor counted.
 */
#include "engine/ui/sprite_source.h"

namespace tov {

int RegisterSprites(const std::vector<SpriteArt>& art,
                    const std::function<void(SpriteId, const render::Image&)>& upload) {
  int registered = 0;
  for (const SpriteArt& a : art) {
    const SpriteId id = SpriteTable::Get().Register(a.name, a.size, a.border);
    if (id == 0) continue;
    ++registered;
    if (upload) upload(id, a.pixels);
  }
  return registered;
}

}  // namespace tov
