#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/frame_uniforms.h"
#include "platform/gl/procedural_meshes.h"

namespace tov::gl {

namespace {
constexpr float kLowDetailBelowPixels = 160.0f;  // height of the bounding sphere on screen
}  // namespace

GlRenderer::GlRenderer(const GlApi& gl)
    : gl_(gl),
      meshes_(gl),
      sky_(gl),
      billboards_(gl),
      labels_(gl),
      ui_(gl),
      edges_(gl),
      sprites_(gl),
      glyphPages_(gl) {}

bool GlRenderer::Initialize(std::string& error) {
  if (!meshes_.Initialize(error) || !sky_.Initialize(error) || !billboards_.Initialize(error) ||
      !labels_.Initialize(error) || !ui_.Initialize(error) || !edges_.Initialize(error))
    return false;
  sprites_.Initialize();
  for (uint32_t k = 0; k < static_cast<uint32_t>(render::MeshKind::Count); ++k)
    meshes_.Upload(BuildMesh(static_cast<render::MeshKind>(k)));
  // Figures in a crowd cover a few dozen pixels: there the coarse versions
  // look the same and cost a quarter of the triangles.
  for (uint32_t k = 0; k < static_cast<uint32_t>(render::MeshKind::Count); ++k) {
    const auto kind = static_cast<render::MeshKind>(k);
    render::MeshData low = BuildLowDetailMesh(kind);
    if (!low.vertices.empty()) lowDetail_.emplace_back(k, meshes_.Upload(low));
  }
  SetLowDetailPixels(kLowDetailBelowPixels);
  ready_ = true;
  return true;
}

void GlRenderer::SetTextSource(TextSource* source) {
  TextSource* next = source != nullptr ? source : &boxText_;
  if (next == text_) return;
  text_ = next;
  glyphPages_.Reset();
}

void GlRenderer::SetLowDetailPixels(float pixels) {
  // A plain ball shows its facets sooner than a figure's parts do.
  constexpr float kSphereShare = 0.25f;
  for (const auto& [full, coarse] : lowDetail_) {
    const float below =
        full == render::ToMeshId(render::MeshKind::Sphere) ? pixels * kSphereShare : pixels;
    meshes_.SetLowDetail(full, coarse, std::max(below, 0.0f));
  }
}

render::MeshId GlRenderer::UploadMesh(const render::MeshData& mesh) {
  return meshes_.Upload(mesh);
}

render::SpriteId GlRenderer::UploadSprite(const render::Image& image) {
  return sprites_.Upload(image);
}

void GlRenderer::Render(const render::RenderFrame& frame, int width, int height) {
  stats_ = RenderStats{};
  if (!ready_ || width <= 0 || height <= 0) return;
  // A camera with a smaller viewport (a preview window in a panel) clears and
  // draws the scene only there. A full-screen camera on a screen wider than it
  // allows shows the scene in a centred strip with a backdrop on either side.
  // The UI always covers the whole target.
  const glm::vec4 vp = frame.camera.viewport;
  const bool partial = !frame.camera.FullViewport();
  int vx = 0, vy = 0, vw = width, vh = height;
  if (partial) {
    vx = static_cast<int>(vp.x * width + 0.5f);
    vy = static_cast<int>(vp.y * height + 0.5f);
    vw = std::max(1, static_cast<int>(vp.z * width + 0.5f));
    vh = std::max(1, static_cast<int>(vp.w * height + 0.5f));
  } else {
    const render::ViewRect strip = render::SceneViewRect(
        static_cast<float>(width), static_cast<float>(height), frame.camera.maxAspect);
    vx = static_cast<int>(std::lround(strip.x));
    vw = std::max(1, static_cast<int>(std::lround(strip.width)));
  }
  const FrameUniforms u = FrameUniforms::From(frame, vw, vh);
  const render::CameraClear clear = frame.camera.clear;
  // Only a frame that paints the whole target can go through the smoothing
  // picture: the pass copies all of it back.
  bool smooth = edgeSmoothing_ && !partial &&
                (clear == render::CameraClear::Sky || clear == render::CameraClear::SolidColor);
  if (smooth) {
    GLint samples = 0;
    gl_.GetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    smooth = samples == 0 && edges_.Begin(width, height);
  }

  gl_.Viewport(partial ? vx : 0, partial ? vy : 0, partial ? vw : width, partial ? vh : height);
  gl_.Disable(GL_SCISSOR_TEST);
  if (partial) {
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(vx, vy, vw, vh);
  }
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.DepthMask(GL_TRUE);
  const glm::vec4 c = frame.camera.clearColor;
  gl_.ClearColor(c.r, c.g, c.b, c.a);
  gl_.ClearDepth(1.0);
  if (clear == render::CameraClear::Sky || clear == render::CameraClear::SolidColor)
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (clear == render::CameraClear::DepthOnly)
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
  if (!partial && vw < width && clear != render::CameraClear::DepthOnly &&
      clear != render::CameraClear::Nothing)
    sky_.DrawBackdrop(u, vx, vw, width, height, stats_);
  gl_.Viewport(vx, vy, vw, vh);
  gl_.DepthFunc(GL_LEQUAL);
  // The scene frame is left-handed, which mirrors the winding on screen.
  gl_.FrontFace(GL_CW);
  gl_.CullFace(GL_BACK);

  meshes_.Prepare(frame, u, stats_);
  meshes_.DrawOpaque(u, stats_);
  if (clear == render::CameraClear::Sky) sky_.Draw(u, stats_);
  billboards_.DrawShadows(frame, u, stats_);
  meshes_.DrawTransparent(u, stats_);
  billboards_.DrawParticles(frame, u, stats_);
  // Text layout may add glyphs to the atlas, so pages upload after both layouts.
  labels_.Build(frame, u, *text_, stats_);
  ui_.Build(frame.ui, *text_, sprites_, inlineSprites_, stats_);
  if (!frame.labels.empty() || !frame.ui.items.empty()) glyphPages_.Sync(*text_);
  labels_.Submit(u, glyphPages_, sprites_.Texture(render::kNoSprite), stats_);
  if (partial) gl_.Disable(GL_SCISSOR_TEST);
  if (smooth) edges_.Finish(stats_);
  gl_.Viewport(0, 0, width, height);
  ui_.Submit(width, height, glyphPages_, sprites_, stats_);
  gl_.BindVertexArray(0);
  gl_.UseProgram(0);
}

}  // namespace tov::gl
