/*
 * Draws small frames of meshes, shadows and particles through the shared GL test context and
 * checks the outcome, either from pixels read back or from the renderer's counters. The tests
 * start from PlainFrame, change the camera, light or instances, and render before they look at
 * Stats, because the counters describe the frame just drawn. TOV_REQUIRE_GL comes ahead of the
 * first use of the context. Many checks read only the centre pixel, while the motion tests compare
 * whole pictures through DifferentPixels.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using render::MeshKind;
using testing::GlTestContext;
using testing::PixelColor;
using testing::PlainFrame;

constexpr int kSize = 128;

// Reads pixel (64, 64) of a 128-pixel image, so the object under test must cover the middle of the
// view.
glm::vec3 Centre(const render::Image& image) {
  return PixelColor(image, kSize / 2, kSize / 2);
}

TEST(MeshRender, LayersOutsideTheCullingMaskAreNotDrawn) {
  TOV_REQUIRE_GL();
  // Bit n of the mask admits layer n. ~(1u << 5) clears just bit 5 and so hides layer 5, while a
  // mask of 1 admits only layer 0 and hides layer 31.
  const struct {
    int layer;
    uint32_t mask;
    bool drawn;
  } cases[] = {{0, 0xFFFFFFFFu, true}, {5, ~(1u << 5), false}, {5, 1u << 5, true}, {31, 1u, false}};
  for (const auto& c : cases) {
    render::RenderFrame f = PlainFrame();
    f.camera.cullingMask = c.mask;
    // Add returns a reference to the new instance, which lets the layer be set in place. The scale
    // of 3 makes the cube cover the centre pixel.
    f.Add(MeshKind::Cube, glm::scale(glm::mat4(1), glm::vec3(3)), {1, 0, 0, 1}).layer = c.layer;
    GlTestContext& gl = GlTestContext::Get();
    const glm::vec3 centre = Centre(gl.Render(f, kSize, kSize));
    EXPECT_EQ(centre.r > 0.2f, c.drawn) << "layer " << c.layer;
    // An instance rejected by its layer lands in the same counter as one that lies outside the
    // view.
    EXPECT_EQ(gl.Renderer().Stats().culledInstances, c.drawn ? 0 : 1) << "layer " << c.layer;
  }
}

TEST(MeshRender, ObjectsOutsideTheViewAreCulled) {
  TOV_REQUIRE_GL();
  render::RenderFrame f = PlainFrame();
  // The camera looks along +z. The first cube is in view, the second is far off to the side and
  // the third lies behind the camera, which gives one drawn and two culled.
  f.Add(MeshKind::Cube, glm::translate(glm::mat4(1), {0, 0, 0}), {1, 0, 0, 1});
  f.Add(MeshKind::Cube, glm::translate(glm::mat4(1), {40, 0, 0}), {1, 0, 0, 1});
  f.Add(MeshKind::Cube, glm::translate(glm::mat4(1), {0, 0, -30}), {1, 0, 0, 1});
  GlTestContext& gl = GlTestContext::Get();
  gl.Render(f, kSize, kSize);
  EXPECT_EQ(gl.Renderer().Stats().meshInstances, 1);
  EXPECT_EQ(gl.Renderer().Stats().culledInstances, 2);
}

TEST(MeshRender, BlendedInstancesShowWhatIsBehind) {
  TOV_REQUIRE_GL();
  render::RenderFrame f = PlainFrame();
  // Red wall behind, half-transparent blue sheet in front; unlit quads so
  // the colours are exact.
  f.Add(MeshKind::Quad, glm::scale(glm::translate(glm::mat4(1), {0, 0, 2}), glm::vec3(10)),
        {1, 0, 0, 1});
  // Alpha below 1 makes this the blended sheet. At alpha 0.5 the centre is 0.5 * blue + 0.5 * red
  // = (0.5, 0, 0.5), which the checks below expect.
  f.Add(MeshKind::Quad, glm::scale(glm::mat4(1), glm::vec3(10)), {0, 0, 1, 0.5f});
  const glm::vec3 c = Centre(GlTestContext::Get().Render(f, kSize, kSize));
  EXPECT_NEAR(c.r, 0.5f, 0.03f);
  EXPECT_NEAR(c.g, 0.0f, 0.03f);
  EXPECT_NEAR(c.b, 0.5f, 0.03f);
}

TEST(MeshRender, BlendedInstancesDrawFarToNear) {
  TOV_REQUIRE_GL();
  // Submitted near first: sorting must still put the near green sheet on top.
  render::RenderFrame f = PlainFrame();
  f.Add(MeshKind::Quad, glm::scale(glm::mat4(1), glm::vec3(10)), {0, 1, 0, 0.8f});
  f.Add(MeshKind::Quad, glm::scale(glm::translate(glm::mat4(1), {0, 0, 3}), glm::vec3(10)),
        {1, 0, 0, 0.8f});
  const glm::vec3 c = Centre(GlTestContext::Get().Render(f, kSize, kSize));
  // Far red first and near green over it gives green of at least 0.8 and red of about 0.2 * 0.8 =
  // 0.16 plus a small share of the background. In submission order red would end at 0.8 or more
  // and fail both limits.
  EXPECT_GT(c.g, 0.75f);
  EXPECT_LT(c.r, 0.25f);
}

TEST(MeshRender, EmissionShowsTheColourUnlit) {
  TOV_REQUIRE_GL();
  glm::vec3 seen[2];
  for (int k = 0; k < 2; ++k) {
    render::RenderFrame f = PlainFrame();
    // With the direct light off and ambient at 0.2, the plain cube shows red of about 0.8 * 0.2 =
    // 0.16, under the 0.3 limit below. With emission 1 the instance colour must come through
    // undimmed by that weak light.
    f.light.intensity = 0.0f;
    f.light.ambient = f.light.groundAmbient = glm::vec3(0.2f);
    f.Add(MeshKind::Cube, glm::scale(glm::mat4(1), glm::vec3(3)), {0.8f, 0.6f, 0.2f, 1}).emission =
        k == 0 ? 0.0f : 1.0f;
    seen[k] = Centre(GlTestContext::Get().Render(f, kSize, kSize));
  }
  EXPECT_LT(seen[0].r, 0.3f);
  EXPECT_NEAR(seen[1].r, 0.8f, 0.02f);
  EXPECT_NEAR(seen[1].g, 0.6f, 0.02f);
  EXPECT_NEAR(seen[1].b, 0.2f, 0.02f);
}

// Counts pixels whose red, green and blue differences add up to more than 30; alpha is ignored.
// Differences of 10, 10 and 10 do not count, 10, 10 and 11 do, so tiny rounding changes stay out.
// Both images must have the same size, because b is indexed by the length of a.
int DifferentPixels(const render::Image& a, const render::Image& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4)
    if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
            std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
        30)
      ++n;
  return n;
}

// Draws one figure at a given moment of a motion. The camera stands behind and to one side, aims
// at half the height of a one-unit figure and uses a narrow 25 degree view, so the figure fills
// more of the picture and a moving limb changes more pixels.
render::Image FigureAt(MeshKind kind, render::Motion motion, float time) {
  render::RenderFrame f = PlainFrame();
  f.camera.position = {-4, 1, -2};
  f.camera.rotation = render::LookRotation(f.camera.position, {0, 0.5f, 0});
  f.camera.fieldOfView = 25.0f;
  // The reference points into the frame's own list, so both fields are set before anything else is
  // added to it.
  render::MeshInstance& m = f.Add(kind, glm::mat4(1), {0.2f, 0.4f, 1, 1});
  m.motion = motion;
  m.clipTime = time;
  return GlTestContext::Get().Render(f, kSize, kSize);
}

TEST(MeshRender, BakedMotionMovesTheFigureOverTime) {
  TOV_REQUIRE_GL();
  const struct {
    MeshKind kind;
    render::Motion motion;
    float t0, t1;
  } cases[] = {{MeshKind::Hero, render::Motion::Run, 0.0f, 0.14f},
               {MeshKind::Hero, render::Motion::Shoot, 0.3f, 0.5f},
               {MeshKind::Enemy, render::Motion::Attack, 0.0f, 0.4f},
               {MeshKind::Boss, render::Motion::Dead, 0.0f, 0.5f}};
  for (const auto& c : cases) {
    const int moved =
        DifferentPixels(FigureAt(c.kind, c.motion, c.t0), FigureAt(c.kind, c.motion, c.t1));
    // The limit is 40 of 128 * 128 = 16384 pixels, enough to show that limbs moved without fixing
    // the exact pose.
    EXPECT_GT(moved, 40) << render::MeshKindName(c.kind) << " motion "
                         << static_cast<int>(c.motion);
  }
  // Without a motion the figure keeps its rest pose whatever the time.
  EXPECT_EQ(DifferentPixels(FigureAt(MeshKind::Hero, render::Motion::None, 0.0f),
                            FigureAt(MeshKind::Hero, render::Motion::None, 0.3f)),
            0);
}

TEST(MeshRender, ClipNumbersPickTheMotionOfTheCharacterKind) {
  TOV_REQUIRE_GL();
  // Uses the same view as FigureAt but also sets the clip number, so a pose can be asked for by
  // clip or by motion. The lambda shares its name with the namespace; a name before :: is looked
  // up only among namespaces and types, so render::RenderFrame still resolves inside it.
  auto render = [](int clip, render::Motion motion, float t) {
    render::RenderFrame f = PlainFrame();
    f.camera.position = {-4, 1, -2};
    f.camera.rotation = render::LookRotation(f.camera.position, {0, 0.5f, 0});
    f.camera.fieldOfView = 25.0f;
    render::MeshInstance& m = f.Add(MeshKind::Hero, glm::mat4(1), {0.2f, 0.4f, 1, 1});
    m.clip = clip;
    m.motion = motion;
    m.clipTime = t;
    return GlTestContext::Get().Render(f, kSize, kSize);
  };
  // Hero clip 0 is the run.
  EXPECT_EQ(DifferentPixels(render(0, render::Motion::None, 0.1f),
                            render(render::kNoClip, render::Motion::Run, 0.1f)),
            0);
}

TEST(MeshRender, UploadedMeshesDrawLikeBuiltInOnes) {
  TOV_REQUIRE_GL();
  render::MeshData tri;
  const glm::vec3 corners[3] = {{-2, -2, 0}, {0, 2, 0}, {2, -2, 0}};
  for (const glm::vec3& p : corners) {
    render::MeshVertex v;
    v.position = p;
    v.normal = glm::vec3(0);  // unlit
    tri.vertices.push_back(v);
  }
  // Here b - a = (2, 4, 0) and c - a = (4, 0, 0), whose cross product is (0, 0, -16). Swapping two
  // indices would flip the sign and turn the triangle's back to the camera.
  tri.indices = {0, 1, 2};  // cross(b - a, c - a) = -z: faces the camera
  GlTestContext& gl = GlTestContext::Get();
  const render::MeshId id = gl.Renderer().UploadMesh(tri);
  EXPECT_GE(id, render::kFirstCustomMesh);
  render::RenderFrame f = PlainFrame();
  // Add takes a MeshKind, so an instance of an uploaded mesh is put into the list directly and
  // given its id and colour by hand.
  render::MeshInstance& m = f.meshes.emplace_back();
  m.mesh = id;
  m.color = {0, 1, 0, 1};
  const glm::vec3 c = Centre(gl.Render(f, kSize, kSize));
  EXPECT_NEAR(c.g, 1.0f, 0.02f);
  EXPECT_NEAR(c.r, 0.0f, 0.02f);
}

TEST(MeshRender, CameraClearModesLayerFrames) {
  TOV_REQUIRE_GL();
  GlTestContext& gl = GlTestContext::Get();
  // Two frames must land in the same target without it being reset between them, so this test owns
  // a target and calls the renderer directly instead of going through gl.Render.
  sdl::OffscreenTarget target(gl.Gl());
  std::string error;
  ASSERT_TRUE(target.Create(kSize, kSize, 0, error)) << error;
  target.Bind();
  // Two things decide each row. Clearing colour removes the first frame's red on the left, and
  // clearing depth lets the farther green wall show on the right. DepthOnly does just the second;
  // Nothing does neither, so the nearer red still hides the green.
  const struct {
    render::CameraClear clear;
    bool redLeft;     // the first frame's picture survives where the second draws nothing
    bool greenFront;  // the second frame's far green wall shows over the first's near red one
  } cases[] = {{render::CameraClear::Sky, false, true},
               {render::CameraClear::SolidColor, false, true},
               {render::CameraClear::DepthOnly, true, true},
               {render::CameraClear::Nothing, true, false}};
  for (const auto& c : cases) {
    render::RenderFrame first = PlainFrame();
    first.Add(MeshKind::Quad, glm::scale(glm::mat4(1), glm::vec3(10)), {1, 0, 0, 1});
    gl.Renderer().Render(first, kSize, kSize);
    render::RenderFrame second = PlainFrame();
    // The green quad is 5 wide and centred on x = 2.5, so it spans x from 0 to 5. The left probe
    // at pixel 32 therefore sees only what the clear left behind, and the right probe at pixel 96
    // sees the depth test's result.
    second.camera.clear = c.clear;
    second.camera.clearColor = {0, 0, 1, 1};
    // A green wall behind the red one, covering only the right half.
    second.Add(MeshKind::Quad,
               glm::translate(glm::mat4(1), {2.5f, 0, 3}) * glm::scale(glm::mat4(1), {5, 10, 1}),
               {0, 1, 0, 1});
    gl.Renderer().Render(second, kSize, kSize);
    const render::Image image = target.ReadPixels();
    EXPECT_EQ(PixelColor(image, kSize / 4, kSize / 2).r > 0.5f, c.redLeft)
        << static_cast<int>(c.clear);
    EXPECT_EQ(PixelColor(image, kSize * 3 / 4, kSize / 2).g > 0.5f, c.greenFront)
        << static_cast<int>(c.clear);
    if (c.clear == render::CameraClear::SolidColor) {
      EXPECT_GT(PixelColor(image, kSize / 4, kSize / 2).b, 0.9f);
    }
  }
  target.Unbind();
}

TEST(MeshRender, UnknownMeshIdsAreSkipped) {
  TOV_REQUIRE_GL();
  render::RenderFrame f = PlainFrame();
  f.meshes.emplace_back().mesh = 99999;
  GlTestContext& gl = GlTestContext::Get();
  gl.Render(f, kSize, kSize);
  EXPECT_EQ(gl.Renderer().Stats().meshInstances, 0);
  // An id with no mesh behind it is counted as culled rather than dropped silently, so the
  // counters still account for the instance.
  EXPECT_EQ(gl.Renderer().Stats().culledInstances, 1);
}

TEST(MeshRender, ShadowsAndParticlesDrawOnePassEach) {
  TOV_REQUIRE_GL();
  render::RenderFrame f = PlainFrame();
  f.light.skyTopColor = f.light.skyHorizonColor = glm::vec3(1.0f);
  f.camera.position = {0, 6, -6};
  f.camera.rotation = render::LookRotation(f.camera.position, {0, 0, 0});
  // Lays the shadows out in 20 columns and 15 rows, 0.2 apart: x runs from -2 to 1.8 and z from
  // -1.5 to 1.3. With a radius above the spacing they overlap into one dark patch.
  for (int i = 0; i < 300; ++i)
    f.shadows.push_back({{(i % 20) * 0.2f - 2, 0, (i / 20) * 0.2f - 1.5f}, 0.3f, 0.5f, 0});
  for (int i = 0; i < 100; ++i) {
    render::Particle p;
    p.position = {0, 3, static_cast<float>(i) * 0.01f};
    // The two blends alternate in the list, 50 particles of each. Drawing in list order would
    // switch blend 99 times, so the two particle draw calls expected below require grouping by
    // blend.
    p.blend = i % 2 ? render::ParticleBlend::Additive : render::ParticleBlend::Alpha;
    f.particles.push_back(p);
  }
  GlTestContext& gl = GlTestContext::Get();
  const render::Image image = gl.Render(f, kSize, kSize);
  const gl::RenderStats& s = gl.Renderer().Stats();
  EXPECT_EQ(s.shadows, 300);
  EXPECT_EQ(s.particles, 100);
  EXPECT_EQ(s.drawCalls, 1 + 1 + 2);  // sky, shadows, two particle blends
  // Shadows darken the white ground-less view where they lie.
  const glm::vec3 under = PixelColor(image, kSize / 2, kSize * 3 / 4);
  EXPECT_LT(under.r, 0.9f);
}

}  // namespace
}  // namespace tov
