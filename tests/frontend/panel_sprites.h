#pragma once
// Sprites for the panels' screenshots. The shared render context draws the
// real UI art of content/ui when it opens (docs/ui-art.md), so a sprite
// named after one of its pictures is drawn with that picture; only names
// the art does not have get the stand-ins below.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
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

// A picture of content/ui goes by this sprite name.
inline bool IsUiArt(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Resources::ContentRoot() / "ui" / (name + ".svg"), ec);
}

// Draws the UI art sharp enough for a screen of width × height pixels.
inline void UseUiArt(int width, int height) {
  SceneRenderFixture::Get().Context().LoadUiArt(width, height);
}

// Registers `image` under `name`, unless the UI art has a picture of that name.
inline void UseSprite(const std::string& name, const render::Image& image) {
  if (IsUiArt(name)) return;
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
