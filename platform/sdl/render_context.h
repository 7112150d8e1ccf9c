#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/text_system_source.h"
#include "platform/sdl/sdl_window.h"
#include "platform/text/text_system.h"

namespace tov {
class World;
}

namespace tov::sdl {

// Everything needed to draw a World: the window and its GL context, the
// renderer, the text system, and the scene renderer (a game adds the looks
// of its own objects through Scene()). One per process (it installs the UI
// text measure).
class RenderContext {
 public:
  // Null with the reason in `error`.
  static std::unique_ptr<RenderContext> Open(const WindowOptions& options, std::string& error);
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;
  ~RenderContext();

  SdlWindow& Window() { return *window_; }
  gl::GlRenderer& Renderer() { return *renderer_; }
  SceneRenderer& Scene() { return scene_; }
  TextSystem& Text() { return *text_; }

  // Draws the UI's vector art (every .svg under content/ui) sharp enough for
  // a screen of width × height pixels and loads it into the sprite table
  // and the renderer. Open does this for the window's size; call it again
  // when the screen grows. Returns how many pictures were loaded.
  int LoadUiArt(int width, int height);

  // Draws the world's cameras and UI into the bound framebuffer.
  void Draw(World& world, int width, int height);
  // Draws into an offscreen target of that size and reads the picture back
  // (empty with `error` set when the target cannot be made).
  render::Image Capture(World& world, int width, int height, int samples, std::string& error);

  // Totals of the last Draw over its camera frames.
  const gl::RenderStats& LastStats() const { return stats_; }
  const std::vector<render::RenderFrame>& LastFrames() const { return frames_; }

 private:
  RenderContext() = default;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<TextSystem> text_;
  std::unique_ptr<gl::TextSystemSource> textSource_;
  std::unique_ptr<gl::GlRenderer> renderer_;
  SceneRenderer scene_;
  std::vector<render::RenderFrame> frames_;
  gl::RenderStats stats_;
};

}  // namespace tov::sdl
