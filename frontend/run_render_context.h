#pragma once
#include <memory>
#include <string>

#include "platform/sdl/render_context.h"

namespace tov::frontend {

// The platform's render context with the run's default looks installed:
// what the game window and the screenshots draw the game with. Null with
// the reason in `error`.
std::unique_ptr<sdl::RenderContext> OpenRunRenderContext(const sdl::WindowOptions& options,
                                                         std::string& error);

}  // namespace tov::frontend
