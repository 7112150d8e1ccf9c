/*
 * Creates an SDL window with an OpenGL 3.3 core context, loads the GL entry points and wraps the
 * size queries, buffer swaps and context switches. Open hands out an object only when window,
 * context and entry points are all there, so the other methods use window_ and context_ unchecked.
 * On failure the half-built object is destroyed, and its destructor frees whatever had been made.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>

namespace tov::sdl {

namespace {

void* LoadGlFunction(const char* name) {
  return SDL_GL_GetProcAddress(name);
}

}  // namespace

gl::GetProcAddressFn SdlWindow::ProcAddressLoader() {
  return &LoadGlFunction;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
  if (options.width <= 0 || options.height <= 0) {
    error = "window size must be positive, got " + std::to_string(options.width) + " x " +
            std::to_string(options.height);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video could not start: ") + SDL_GetError();
    return nullptr;
  }
  // Constructed only after video has started, because the destructor quits that subsystem
  // unconditionally; an earlier return must not reach it.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Try with multisampling first; some drivers refuse it, then go without.
  for (int samples : {std::max(options.samples, 0), 0}) {
    // SDL reads these attributes while it creates the window and the context, so each try sets
    // them all before either call.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (w->window_ != nullptr) w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ != nullptr) {
      w->samples_ = samples > 1 ? samples : 0;
      break;
    }
    error = std::string(w->window_ == nullptr ? "window could not be created: "
                                              : "OpenGL 3.3 core context could not be created: ") +
            SDL_GetError();
    // The multisampling choice is fixed when the window is created, so the next try needs a new
    // window, not just a new context.
    if (w->window_ != nullptr) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    // A request for 4 samples tries 4 and then 0; a request for 0 or 1 is already plain and stops
    // after one try.
    if (samples <= 1) break;
  }
  if (w->context_ == nullptr) return nullptr;  // the destructor shuts video down again
  // A failed multisampled try leaves its message here even when the plain one then succeeds.
  error.clear();
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  if (!w->gl_.Load(&LoadGlFunction, error)) return nullptr;
  return w;
}

SdlWindow::~SdlWindow() {
  // The context goes before its window, and both go before the video subsystem they depend on.
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlWindow::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

std::string SdlWindow::ContextDescription() const {
  const auto text = [&](GLenum name) {
    const GLubyte* s = gl_.GetString(name);
    return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace tov::sdl
