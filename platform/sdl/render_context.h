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
#include "platform/sdl/offscreen_target.h"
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

  // Draws the world's cameras and UI into the bound framebuffer. Below a
  // render scale of 1 (the screen's low-graphics setting) the picture is
  // drawn that much smaller and stretched over the framebuffer.
  void Draw(World& world, int width, int height);
  // Draws into an offscreen target of that size and reads the picture back
  // (empty with `error` set when the target cannot be made).
  render::Image Capture(World& world, int width, int height, int samples, std::string& error);

  // Totals of the last Draw over its camera frames.
  const gl::RenderStats& LastStats() const { return stats_; }
  const std::vector<render::RenderFrame>& LastFrames() const { return frames_; }
  // The pixels the last Draw drew the world at.
  glm::ivec2 LastDrawSize() const { return drawSize_; }

 private:
  RenderContext() = default;
  void DrawAt(World& world, int width, int height);
  // `target` made (again) at that size, without multisampling.
  bool Ensure(std::unique_ptr<OffscreenTarget>& target, int width, int height, std::string& error);
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<TextSystem> text_;
  std::unique_ptr<gl::TextSystemSource> textSource_;
  std::unique_ptr<gl::GlRenderer> renderer_;
  SceneRenderer scene_;
  std::vector<render::RenderFrame> frames_;
  gl::RenderStats stats_;
  glm::ivec2 drawSize_{0, 0};
  // Low graphics: the smaller picture, and the full-size plain one it is
  // stretched into on its way to a multisampled framebuffer.
  std::unique_ptr<OffscreenTarget> reduced_;
  std::unique_ptr<OffscreenTarget> stretched_;
};

}  // namespace tov::sdl
