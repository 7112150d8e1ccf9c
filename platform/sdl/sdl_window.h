#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/gl/gl_api.h"

struct SDL_Window;

namespace tov::sdl {

struct WindowOptions {
  int width = 540;  // portrait phone shape by default
  int height = 960;
  bool fullscreen = false;
  bool hidden = false;
  bool vsync = true;
  // Multisampling of the window's framebuffer (falls back to none). None by
  // default: the game smooths edges with a post pass, far cheaper on a
  // software renderer.
  int samples = 0;
  std::string title = "Tovarin";
};

// A resizable, high-DPI aware window with a current OpenGL 3.3 core context
// and its GL entry points loaded.
class SdlWindow {
 public:
  // Null with a message in `error` when SDL, the window or the context fails.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  const gl::GlApi& Gl() const { return gl_; }
  // Framebuffer size in pixels (larger than the window size on high-DPI screens).
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  void SwapBuffers();
  // Makes this window's context the current one (several may exist).
  void MakeCurrent();
  SDL_Window* Handle() const { return window_; }
  // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe ..."
  std::string ContextDescription() const;
  int Samples() const { return samples_; }

  static gl::GetProcAddressFn ProcAddressLoader();

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int samples_ = 0;
  gl::GlApi gl_;
};

}  // namespace tov::sdl
