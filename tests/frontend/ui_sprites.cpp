/*
 * Draws white rounded boxes in memory and puts them behind sprite names. Registering the name
 * comes first, because the id it returns is what the renderer stores the pixels under.
 */
#include "tests/frontend/ui_sprites.h"

#include "engine/ui/sprite_table.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov::testing {

render::Image RoundedBox(glm::vec2 size, float radius) {
  render::Image image;
  image.width = static_cast<int>(size.x);
  image.height = static_cast<int>(size.y);
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      const glm::vec2 inner = glm::clamp(p, glm::vec2(radius), size - radius);
      // Distance past the rounded edge: 0 on it gives half alpha, -0.5 full and 0.5 none, a
      // one-pixel ramp.
      const float outside = glm::length(p - inner) - radius;
      image.At(x, y)[3] = static_cast<uint8_t>(255.0f * glm::clamp(0.5f - outside, 0.0f, 1.0f));
    }
  return image;
}

void UseRoundedSprite(const std::string& name, glm::vec2 size, float radius) {
  const SpriteId id = SpriteTable::Get().Register(name, size);
  SceneRenderFixture::Get().Context().Renderer().SetSprite(id, RoundedBox(size, radius));
}

}  // namespace tov::testing
