#pragma once
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "platform/sdl/render_context.h"

namespace tov::testing {

// One hidden window with the front end's renderer for the scene tests.
// The GL tests of this program use a context of their own, so every use
// puts back whichever context was current before.
class SceneRenderFixture {
 public:
  static SceneRenderFixture& Get() {
    static SceneRenderFixture fixture;
    return fixture;
  }
  bool Ok() const { return context_ != nullptr; }
  const std::string& Error() const { return error_; }
  sdl::RenderContext& Context() { return *context_; }

  render::Image Capture(World& world, int width, int height, int samples = 4) {
    Restore restore;
    return context_->Capture(world, width, height, samples, error_);
  }

 private:
  struct Restore {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    ~Restore() {
      if (window != nullptr) SDL_GL_MakeCurrent(window, context);
    }
  };
  SceneRenderFixture() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Restore restore;
    sdl::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = 64;
    options.height = 64;
    context_ = sdl::RenderContext::Open(options, error_);
  }
  std::unique_ptr<sdl::RenderContext> context_;
  std::string error_;
};

}  // namespace tov::testing

#define TOV_REQUIRE_SCENE_GL()                                                              \
  do {                                                                                      \
    if (!::tov::testing::SceneRenderFixture::Get().Ok())                                    \
      FAIL() << "no OpenGL context: " << ::tov::testing::SceneRenderFixture::Get().Error(); \
  } while (0)
