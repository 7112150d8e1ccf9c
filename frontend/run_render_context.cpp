/*
 * Opens a render context and fits it with the run's looks, level settings and texture decoder
 * before the caller gets it.
 */
#include "frontend/run_render_context.h"

#include "engine/render/material_library.h"
#include "engine/scene/resources.h"
#include "frontend/run_looks.h"
#include "frontend/run_looks_scenery.h"
#include "platform/svg/svg_texture.h"

namespace tov::frontend {

std::unique_ptr<sdl::RenderContext> OpenRunRenderContext(const sdl::WindowOptions& options,
                                                         std::string& error) {
  std::unique_ptr<sdl::RenderContext> context = sdl::RenderContext::Open(options, error);
  // The steps below use the context, so a failed Open has to leave here.
  if (!context) return context;
  AddRunLooks(context->Scene());
  AddRunSettings(context->Scene(), ShippedRunThemes());
  // Set on the class, not on this context.
  MaterialLibrary::SetDefaultDecoder(
      [](std::string_view name, render::Image& image, std::string& why) {
        return svg::LoadSvgTexture(Resources::ContentRoot() / "textures", name, image, why);
      });
  return context;
}

}  // namespace tov::frontend
