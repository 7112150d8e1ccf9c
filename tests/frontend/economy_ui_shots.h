#pragma once
// What the screenshot tests of the HUD, the win screen and the rank board
// share: the real UI art drawn for the screen's size, writing the picture,
// and reading colours off it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "engine/input/rect.h"
#include "engine/render/image.h"
#include "platform/sdl/png_writer.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov::testing {

// Draws the UI art for a screen of that size into the shared renderer (the
// GL tests' own context stays current).
inline int LoadUiArtFor(int width, int height) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  const int loaded = SceneRenderFixture::Get().Context().LoadUiArt(width, height);
  if (window != nullptr) SDL_GL_MakeCurrent(window, context);
  return loaded;
}

inline void WriteShot(const render::Image& image, const std::string& file) {
  const std::string path = (OutputDir() / file).string();
  std::string error;
  EXPECT_TRUE(sdl::WritePng(path, image, error)) << error;
  std::cout << "screenshot: " << path << "\n";
}

// A screen rectangle (bottom-up) on the picture (rows top-down).
struct PixelBox {
  int x0, y0, x1, y1;
};
inline PixelBox OnPicture(const Rect& r, int height) {
  return {static_cast<int>(r.xMin()), height - static_cast<int>(r.yMax()),
          static_cast<int>(r.xMax()), height - static_cast<int>(r.yMin())};
}

inline glm::vec3 MeanColour(const render::Image& image, const PixelBox& b) {
  glm::vec3 sum(0.0f);
  int n = 0;
  for (int y = std::max(b.y0, 0); y < std::min(b.y1, image.height); ++y)
    for (int x = std::max(b.x0, 0); x < std::min(b.x1, image.width); ++x, ++n)
      sum += PixelColor(image, x, y);
  return n ? sum / static_cast<float>(n) : sum;
}

// Share of the placeholder's magenta: a picture the art did not have.
inline float MagentaShare(const render::Image& image) {
  size_t magenta = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      magenta += p[0] > 240 && p[1] < 20 && p[2] > 240;
    }
  return static_cast<float>(magenta) / (static_cast<float>(image.width) * image.height);
}

}  // namespace tov::testing
