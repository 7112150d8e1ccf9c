#pragma once
// Stand-ins for the UI art's sprites in the panels' screenshots: drawn into
// the shared render context's sprite table under the name the panels use.
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_table.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov::testing {

// A picture of `size` whose pixel colour (RGBA 0..1) comes from `paint`,
// called with the pixel's centre.
inline render::Image PaintImage(glm::vec2 size, const std::function<glm::vec4(glm::vec2)>& paint) {
  render::Image image;
  image.width = static_cast<int>(size.x);
  image.height = static_cast<int>(size.y);
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const glm::vec4 c = glm::clamp(paint({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
      for (int k = 0; k < 4; ++k) image.At(x, y)[k] = static_cast<uint8_t>(255.0f * c[k]);
    }
  return image;
}

// White rounded box with soft edges.
inline render::Image RoundedBox(glm::vec2 size, float radius) {
  return PaintImage(size, [size, radius](glm::vec2 p) {
    const glm::vec2 inner = glm::clamp(p, glm::vec2(radius), size - radius);
    const float outside = glm::length(p - inner) - radius;
    return glm::vec4(1.0f, 1.0f, 1.0f, glm::clamp(0.5f - outside, 0.0f, 1.0f));
  });
}

inline void UseSprite(const std::string& name, const render::Image& image) {
  const SpriteId id = SpriteTable::Get().Register(
      name, glm::vec2(static_cast<float>(image.width), static_cast<float>(image.height)));
  SceneRenderFixture::Get().Context().Renderer().SetSprite(id, image);
}

// Registers `name` with a rounded box of `size` and `radius` as its pixels.
inline void UseRoundedSprite(const std::string& name, glm::vec2 size, float radius) {
  UseSprite(name, RoundedBox(size, radius));
}

// A canvas with a full-screen "Panels" object under it, as the game scene
// holds its panels; build the panels under the answer, then add the
// PanelManager and call FinishBuilding on the canvas (the answer's parent).
inline GameObject* BuildPanelsCanvas(World& world) {
  GameObject* canvas = world.CreateForBuilding("Canvas", nullptr);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  GameObject* panels = world.CreateForBuilding("Panels", canvas->transform());
  panels->AddComponent<RectTransform>()->StretchToParent();
  return panels;
}

}  // namespace tov::testing
