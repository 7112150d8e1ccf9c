#include "frontend/run_render_context.h"

#include "frontend/run_looks.h"

namespace tov::frontend {

std::unique_ptr<sdl::RenderContext> OpenRunRenderContext(const sdl::WindowOptions& options,
                                                         std::string& error) {
  std::unique_ptr<sdl::RenderContext> context = sdl::RenderContext::Open(options, error);
  if (context) AddRunLooks(context->Scene());
  return context;
}

}  // namespace tov::frontend
