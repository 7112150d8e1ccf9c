#include "platform/sdl/render_context.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/scene/resources.h"
#include "engine/ui/sprite_table.h"
#include "engine/ui/text.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/svg/svg_sprite_source.h"
#include "platform/text/ui_text_measure.h"

namespace tov::sdl {
namespace {
constexpr float kLowDetailBelowPixels = 320.0f;
constexpr glm::vec2 kUiReference{1080.0f, 1920.0f};  // the UI canvases' reference resolution
}  // namespace

std::unique_ptr<RenderContext> RenderContext::Open(const WindowOptions& options,
                                                   std::string& error) {
  std::unique_ptr<RenderContext> c(new RenderContext());
  c->window_ = SdlWindow::Open(options, error);
  if (!c->window_) return nullptr;
  auto renderer = std::make_unique<gl::GlRenderer>(c->window_->Gl());
  if (!renderer->Initialize(error)) return nullptr;
  AtlasOptions atlas;
  atlas.padding = 6;  // room for label outlines
  c->text_ = std::make_unique<TextSystem>(FontConfig::Default(), atlas);
  c->textSource_ = std::make_unique<gl::TextSystemSource>(*c->text_);
  renderer->SetTextSource(c->textSource_.get());
  // On a phone-sized picture a crowd member near the camera stands about
  // 150 pixels tall: the coarse figure (its round head and a quarter of
  // the full one's triangles elsewhere) looks the same there, and the
  // software renderer pays per triangle. Only close-ups (a hero in a
  // preview, a boss filling the view) draw the full figure.
  renderer->SetLowDetailPixels(kLowDetailBelowPixels);
  // Edges are smoothed by a post pass rather than multisampling, which costs
  // the software renderer far more (docs/performance.md).
  renderer->SetEdgeSmoothing(true);
  c->renderer_ = std::move(renderer);
  tov::Text::SetMeasure(UiTextMeasure(*c->text_));
  c->LoadUiArt(options.width, options.height);
  return c;
}

int RenderContext::LoadUiArt(int width, int height) {
  // The art is drawn for the canvas's reference resolution; a screen larger
  // in either direction gets it drawn larger, whichever way the canvas
  // matches (mipmaps keep it clean when drawn smaller).
  const glm::vec2 reference = kUiReference;
  const float scale = std::max(
      {1.0f, static_cast<float>(width) / reference.x, static_cast<float>(height) / reference.y});
  window_->MakeCurrent();
  svg::SvgSpriteSource source(Resources::ContentRoot() / "ui");
  const int loaded = renderer_->LoadSprites(source, scale);
  // What texts show for <sprite=n>: 0 a coin, 1 a hint, 3 a gem.
  const SpriteTable& table = SpriteTable::Get();
  renderer_->SetInlineSprites(
      {table.IdOf("coin"), table.IdOf("hint"), render::kNoSprite, table.IdOf("gem")});
  return loaded;
}

RenderContext::~RenderContext() {
  tov::Text::SetMeasure(nullptr);
}

void RenderContext::Draw(World& world, int width, int height) {
  window_->MakeCurrent();
  const ScreenState* screen = world.GetSystem<ScreenState>();
  const float scale = screen ? screen->renderScale() : 1.0f;
  const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
  if (w >= width && h >= height) {
    DrawAt(world, width, height);
    return;
  }
  const gl::GlApi& gl = window_->Gl();
  GLint into = 0, intoSamples = 0;
  gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &into);
  gl.GetIntegerv(GL_SAMPLE_BUFFERS, &intoSamples);
  // A multisampled framebuffer only takes a copy of its own size: the small
  // picture is stretched into a plain one first.
  const bool viaStretch = intoSamples > 0;
  std::string error;
  if (!Ensure(reduced_, w, h, error) || (viaStretch && !Ensure(stretched_, width, height, error))) {
    Log::Warning("render: no smaller picture for low graphics (" + error +
                 "); drawing every pixel");
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(into));
    DrawAt(world, width, height);
    return;
  }
  reduced_->Bind();
  DrawAt(world, w, h);
  if (viaStretch) {
    reduced_->BlitTo(stretched_->DrawFramebuffer(), width, height);
    stretched_->BlitTo(static_cast<GLuint>(into), width, height);
  } else {
    reduced_->BlitTo(static_cast<GLuint>(into), width, height);
  }
}

bool RenderContext::Ensure(std::unique_ptr<OffscreenTarget>& target, int width, int height,
                           std::string& error) {
  if (target && target->Width() == width && target->Height() == height) return true;
  target = std::make_unique<OffscreenTarget>(window_->Gl());
  if (target->Create(width, height, 0, error)) return true;
  target.reset();
  return false;
}

void RenderContext::DrawAt(World& world, int width, int height) {
  drawSize_ = {width, height};
  scene_.Build(world, width, height, frames_);
  stats_ = gl::RenderStats{};
  for (const render::RenderFrame& f : frames_) {
    renderer_->Render(f, width, height);
    const gl::RenderStats& s = renderer_->Stats();
    stats_.drawCalls += s.drawCalls;
    stats_.meshInstances += s.meshInstances;
    stats_.culledInstances += s.culledInstances;
    stats_.triangles += s.triangles;
    stats_.particles += s.particles;
    stats_.shadows += s.shadows;
    stats_.labelGlyphs += s.labelGlyphs;
    stats_.uiQuads += s.uiQuads;
  }
}

render::Image RenderContext::Capture(World& world, int width, int height, int samples,
                                     std::string& error) {
  window_->MakeCurrent();
  OffscreenTarget target(window_->Gl());
  if (!target.Create(width, height, samples, error)) return {};
  target.Bind();
  Draw(world, width, height);
  render::Image image = target.ReadPixels();
  target.Unbind();
  return image;
}

}  // namespace tov::sdl
