#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/render_frame.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/text_system_source.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_window.h"

namespace tov::testing {

// One hidden window, context and renderer shared by the GL tests of this
// program (opening a context costs far more than a test).
class GlTestContext {
 public:
  // A test that opened and closed a window of its own left no context
  // current: every use makes the shared one current again.
  static GlTestContext& Get() {
    static GlTestContext context;
    if (context.window_) context.window_->MakeCurrent();
    return context;
  }
  bool Ok() const { return renderer_ != nullptr; }
  const std::string& Error() const { return error_; }
  gl::GlRenderer& Renderer() { return *renderer_; }
  gl::TextSystemSource& Text() { return *textSource_; }
  const gl::GlApi& Gl() const { return window_->Gl(); }

  // Renders into a fresh offscreen target and reads the picture back.
  render::Image Render(const render::RenderFrame& frame, int width, int height, int samples = 0) {
    sdl::OffscreenTarget target(window_->Gl());
    if (!target.Create(width, height, samples, error_)) return {};
    target.Bind();
    renderer_->Render(frame, width, height);
    render::Image image = target.ReadPixels();
    target.Unbind();
    return image;
  }

 private:
  GlTestContext() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sdl::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    window_ = sdl::SdlWindow::Open(options, error_);
    if (window_ == nullptr) return;
    auto renderer = std::make_unique<gl::GlRenderer>(window_->Gl());
    if (!renderer->Initialize(error_)) return;
    AtlasOptions atlas;
    atlas.padding = 6;  // room for outlines
    text_ = std::make_unique<TextSystem>(FontConfig::Default(), atlas);
    textSource_ = std::make_unique<gl::TextSystemSource>(*text_);
    renderer->SetTextSource(textSource_.get());
    renderer_ = std::move(renderer);
  }
  std::unique_ptr<sdl::SdlWindow> window_;
  std::unique_ptr<TextSystem> text_;
  std::unique_ptr<gl::TextSystemSource> textSource_;
  std::unique_ptr<gl::GlRenderer> renderer_;
  std::string error_;
};

// Black sky, no fog, camera at (0, 0, -10) looking along +z: a plain stage
// for checking single objects.
inline render::RenderFrame PlainFrame() {
  render::RenderFrame f;
  f.light.skyTopColor = f.light.skyHorizonColor = glm::vec3(0.0f);
  f.light.fog = false;
  f.camera.position = {0, 0, -10};
  f.camera.rotation = glm::quat(1, 0, 0, 0);
  f.camera.fieldOfView = 30.0f;
  return f;
}

// Folder next to the test program for pictures worth looking at.
inline std::filesystem::path OutputDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path dir =
      (ec ? std::filesystem::current_path() : exe.parent_path()) / "screenshots";
  std::filesystem::create_directories(dir, ec);
  return dir;
}

inline glm::vec3 PixelColor(const render::Image& image, int x, int y) {
  const uint8_t* p = image.At(x, y);
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// Same hue family: the colours' channel proportions agree within `tolerance`
// and the pixel is neither near black nor much brighter than lighting makes it.
inline bool SameChroma(const glm::vec3& pixel, const glm::vec3& albedo, float tolerance = 0.06f) {
  const float ps = pixel.r + pixel.g + pixel.b, as = albedo.r + albedo.g + albedo.b;
  if (ps < 0.25f * as) return false;
  const glm::vec3 d = glm::abs(pixel / ps - albedo / as);
  return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}

// Share of pixels in a rectangle whose colour is of the albedo's family.
inline float ShareOfChroma(const render::Image& image, int x0, int y0, int x1, int y1,
                           const glm::vec3& albedo, float tolerance = 0.06f) {
  int hits = 0, total = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
      ++total;
      if (SameChroma(PixelColor(image, x, y), albedo, tolerance)) ++hits;
    }
  return total == 0 ? 0.0f : static_cast<float>(hits) / total;
}

}  // namespace tov::testing

#define TOV_REQUIRE_GL()                                                               \
  do {                                                                                 \
    if (!::tov::testing::GlTestContext::Get().Ok())                                    \
      FAIL() << "no OpenGL context: " << ::tov::testing::GlTestContext::Get().Error(); \
  } while (0)
