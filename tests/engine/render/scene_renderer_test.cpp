/*
 * Builds small worlds and checks the render frames that SceneRenderer makes from them. The usual
 * path is a Scene, objects added with AddCamera and AddRenderer, a call to Build, then reads of
 * the meshes, shadows, labels and ui of the frames and of the renderer's stats. Objects must be
 * set up before Build, and the tests that depend on played time or canvas elements step the world
 * first. Expected positions and sizes are worked out by hand from the poses given, so a changed
 * pose means changed numbers.
 */
#include "engine/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/baked_animation.h"
#include "engine/camera/camera.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/mesh_footprint.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/ui.h"
#include "tests/engine/ui/ui_test_support.h"

namespace tov {
namespace {

using render::MeshKind;

// Gives each camera the same pose and tag whatever its name, so two cameras in one test differ
// just in depth and in the mask the test sets afterwards.
Camera* AddCamera(World& world, float depth = 0.0f, const char* name = "Main Camera") {
  GameObject* go = world.CreateGameObject(name);
  go->tag = "MainCamera";
  go->transform()->SetPosition({0, 8, -9});
  go->transform()->SetRotation(render::LookRotation({0, 8, -9}, {0, 0, 4}));
  Camera* c = go->AddComponent<Camera>();
  c->depth = depth;
  return c;
}

MeshRenderer* AddRenderer(World& world, MeshKind kind, glm::vec3 at, const char* name = "Thing") {
  GameObject* go = world.CreateGameObject(name);
  go->transform()->SetPosition(at);
  MeshRenderer* r = go->AddComponent<MeshRenderer>();
  r->mesh = kind;
  return r;
}

// Sets the screen to the same 540 × 960 that Build passes on, so canvas pixels and frame pixels
// agree unless a test calls the renderer directly with another size.
struct Scene {
  World world;
  SceneRenderer renderer;
  std::vector<render::RenderFrame> frames;
  Scene() { world.GetSystem<ScreenState>()->SetResolution(540, 960); }
  // Returns the last frame, which is the sole one when a test has one camera. The reference points
  // into frames, and the next Build is handed that same vector, so finish reading before building
  // again.
  render::RenderFrame& Build() {
    renderer.Build(world, 540, 960, frames);
    return frames.back();
  }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(SceneRendererTest, MeshRendererIsDrawnWithItsWorldPoseLocalPoseAndLook) {
  Scene s;
  AddCamera(s.world);
  GameObject* parent = s.world.CreateGameObject("Parent");
  parent->transform()->SetPosition({1, 0, 10});
  parent->transform()->SetLocalScale(glm::vec3(2.0f));
  MeshRenderer* r = AddRenderer(s.world, MeshKind::Crate, {0, 0, 0}, "Crate");
  // The lengths expected below need the child to keep its own local scale of 1 under the parent's
  // scale of 2; were its world size kept instead, the factor 2 would cancel out.
  r->transform()->SetParent(parent->transform(), false);
  r->transform()->SetLocalPosition({0.5f, 0, 0});
  r->offset = {0, 1, 0};
  r->scale = {1, 3, 1};
  r->color = {0.2f, 0.4f, 0.6f, 0.5f};
  r->emission = 0.7f;
  r->gameObject()->SetLayer(5);

  const render::RenderFrame& f = s.Build();
  ASSERT_EQ(f.meshes.size(), 1u);
  const render::MeshInstance& m = f.meshes[0];
  EXPECT_EQ(m.mesh, render::ToMeshId(MeshKind::Crate));
  EXPECT_EQ(m.layer, 5);
  EXPECT_FLOAT_EQ(m.emission, 0.7f);
  EXPECT_EQ(m.color, r->color);
  // Parent at (1,0,10) scale 2; child at local x 0.5 -> world x 2; offset 1 up in the child's
  // scaled frame -> y 2; the mesh's y axis is 3 × 2 long.
  ExpectNear(glm::vec3(m.model[3]), {2, 2, 10});
  EXPECT_NEAR(glm::length(glm::vec3(m.model[1])), 6.0f, 1e-4f);
  // The x axis has a mesh scale of 1, so just the parent's factor remains: 1 × 2 = 2.
  EXPECT_NEAR(glm::length(glm::vec3(m.model[0])), 2.0f, 1e-4f);
}

// Tries three ways of being hidden: a disabled renderer, an inactive object and an inactive
// parent. Each cube has its own z, so the one that is left can be recognised by its depth of 5.
TEST(SceneRendererTest, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
  Scene s;
  AddCamera(s.world);
  AddRenderer(s.world, MeshKind::Cube, {0, 0, 5}, "Shown");
  AddRenderer(s.world, MeshKind::Cube, {0, 0, 6}, "Off")->SetEnabled(false);
  AddRenderer(s.world, MeshKind::Cube, {0, 0, 7}, "Inactive")->gameObject()->SetActive(false);
  GameObject* hiddenParent = s.world.CreateGameObject("HiddenParent");
  AddRenderer(s.world, MeshKind::Cube, {0, 0, 8}, "Child")
      ->transform()
      ->SetParent(hiddenParent->transform());
  // The child itself stays active here; it has to vanish because of its parent's state alone.
  hiddenParent->SetActive(false);
  const render::RenderFrame& f = s.Build();
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_NEAR(f.meshes[0].model[3].z, 5.0f, 1e-5f);
}

TEST(SceneRendererTest, CameraCullingMaskDecidesWhichLayersAreDrawn) {
  Scene s;
  Camera* cam = AddCamera(s.world);
  const int hide = 8, fog = 10;
  // A set bit means the layer is drawn, so this clears bit 8 and leaves the other 31 set, among
  // them bit 10 for the fog layer.
  cam->cullingMask = ~(1u << hide);
  MeshRenderer* hidden = AddRenderer(s.world, MeshKind::Cube, {0, 0, 5}, "Hidden");
  hidden->gameObject()->SetLayer(hide);
  hidden->castShadow = true;
  MeshRenderer* shown = AddRenderer(s.world, MeshKind::Cube, {0, 0, 6}, "Fog");
  shown->gameObject()->SetLayer(fog);
  shown->castShadow = true;
  TextMesh* label = s.world.CreateGameObject("Label")->AddComponent<TextMesh>();
  label->text = "hidden";
  label->gameObject()->SetLayer(hide);

  const render::RenderFrame& f = s.Build();
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].layer, fog);
  ASSERT_EQ(f.shadows.size(), 1u);
  EXPECT_EQ(f.shadows[0].layer, fog);
  EXPECT_TRUE(f.labels.empty());
  // A mesh and a label both sit on the hidden layer, yet the count is 1: the skipped label does
  // not add to it, and neither does the skipped shadow.
  EXPECT_EQ(s.renderer.stats().layerCulled, 1);
  EXPECT_EQ(f.camera.cullingMask, cam->cullingMask);
}

// With no radius of its own, a shadow takes the footprint's radius times the object's scale. A
// radius set on the renderer is used unscaled: the crate at scale 1.5 with radius 0.9 must give
// 0.9, not 1.35. The height follows the scaled footprint in both cases.
TEST(SceneRendererTest, ShadowSitsUnderTheMeshFootprintScaledByTheObject) {
  struct Case {
    MeshKind kind;
    float scale;
    float radius;  // field value; 0 = from the footprint
  };
  const Case cases[] = {{MeshKind::Cube, 2.0f, 0.0f},
                        {MeshKind::Hero, 0.6f, 0.0f},
                        {MeshKind::Hammer, 1.0f, 0.0f},
                        {MeshKind::Crate, 1.5f, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(render::MeshKindName(c.kind)));
    // A fresh world for each case keeps the shadow count at one.
    Scene s;
    AddCamera(s.world);
    MeshRenderer* r = AddRenderer(s.world, c.kind, {1, 3, 4});
    r->transform()->SetLocalScale(glm::vec3(c.scale));
    r->castShadow = true;
    r->shadowRadius = c.radius;
    const render::RenderFrame& f = s.Build();
    ASSERT_EQ(f.shadows.size(), 1u);
    const render::MeshFootprint fp = render::FootprintOf(c.kind);
    ExpectNear(f.shadows[0].position, {1, 3 + fp.bottom * c.scale, 4});
    EXPECT_NEAR(f.shadows[0].radius, c.radius > 0 ? c.radius : fp.radius * c.scale, 1e-5f);
  }
}

TEST(SceneRendererTest, FiguresPlayTheirBakedClipWithASpreadForLoopingClips) {
  Scene s;
  AddCamera(s.world);
  // Run loops and Shoot plays once, which is the difference the two halves of the test rely on.
  std::vector<BakedClip> clips = {{"Run", 0.6f, true, {}}, {"Shoot", 0.5f, false, {}}};
  std::vector<BakedAnimation*> models;
  for (int i = 0; i < 3; ++i) {
    MeshRenderer* r = AddRenderer(s.world, MeshKind::Hero, {i * 0.3f, 0, 0}, "Member");
    BakedAnimation* a = r->gameObject()->AddComponent<BakedAnimation>();
    a->SetClips(clips);
    a->Play(0);
    models.push_back(a);
  }
  // Ten steps of 0.02 come to 0.2 s, well short of Run's 0.6 s, so the clip has not wrapped round
  // when its time is compared.
  s.world.StepFrames(10, 0.02f);
  const float played = models[0]->playedTime();
  ASSERT_GT(played, 0.0f);

  const render::RenderFrame& f = s.Build();
  ASSERT_EQ(f.meshes.size(), 3u);
  std::set<float> times;
  for (const render::MeshInstance& m : f.meshes) {
    EXPECT_EQ(m.clip, 0);
    // The spread may move a member ahead of its played time but not behind it.
    EXPECT_GE(m.clipTime, played);
    times.insert(m.clipTime);
  }
  // The set drops equal times, so a size of 3 means that no two members share a pose.
  EXPECT_EQ(times.size(), 3u) << "crowd members move in step";

  // A one-shot clip starts at its beginning for everyone; a fixed offset is used as given.
  for (BakedAnimation* a : models) a->Play(1);
  // Model 0 goes back to the looping clip, where the fixed 0.25 must replace the spread, while the
  // other two stay on the one-shot clip and must show their played time with nothing added.
  models[0]->GetComponent<MeshRenderer>()->timeOffset = 0.25f;
  models[0]->Play(0);
  s.world.Step(0.02f);
  const render::RenderFrame& g = s.Build();
  // Pairs mesh i with model i, so the meshes are expected in the order the objects were created.
  for (size_t i = 0; i < g.meshes.size(); ++i) {
    const BakedAnimation* a = models[i];
    const float expected = a->playedTime() + (a->currentClip() == 0 ? 0.25f : 0.0f);
    EXPECT_NEAR(g.meshes[i].clipTime, expected, 1e-5f);
    EXPECT_EQ(g.meshes[i].clip, a->currentClip());
  }
}

TEST(SceneRendererTest, CamerasMakeFramesInDepthOrderWithTheUiInTheLast) {
  Scene s;
  // The camera with the higher depth is created first, so the order of frames checked below can
  // come from depth but not from creation. The two masks are complements around layer 3, which
  // sends each mesh to exactly one frame.
  Camera* overlay = AddCamera(s.world, 5.0f, "Overlay");
  overlay->cullingMask = 1u << 3;
  Camera* main = AddCamera(s.world, -1.0f, "Main");
  main->cullingMask = ~(1u << 3);
  AddRenderer(s.world, MeshKind::Cube, {0, 0, 5}, "World");
  AddRenderer(s.world, MeshKind::Coin, {0, 0, 5}, "Overlay thing")->gameObject()->SetLayer(3);
  Canvas* canvas = uitest::MakeCanvas(s.world);
  uitest::MakeBox(canvas->transform(), "Box", {100, 100});
  s.world.Step(0.02f);

  s.Build();
  ASSERT_EQ(s.frames.size(), 2u);
  // The camera with the lowest depth starts from the sky; the one after it clears depth alone, so
  // what the first has drawn stays visible underneath.
  EXPECT_EQ(s.frames[0].camera.clear, render::CameraClear::Sky);
  EXPECT_EQ(s.frames[1].camera.clear, render::CameraClear::DepthOnly);
  ASSERT_EQ(s.frames[0].meshes.size(), 1u);
  EXPECT_EQ(s.frames[0].meshes[0].mesh, render::ToMeshId(MeshKind::Cube));
  ASSERT_EQ(s.frames[1].meshes.size(), 1u);
  EXPECT_EQ(s.frames[1].meshes[0].mesh, render::ToMeshId(MeshKind::Coin));
  EXPECT_TRUE(s.frames[0].ui.items.empty());
  EXPECT_EQ(s.frames[1].ui.items.size(), 1u);
}

TEST(SceneRendererTest, WithoutACameraOneDefaultFrameIsMade) {
  Scene s;
  AddRenderer(s.world, MeshKind::Cube, {0, 0, 5});
  s.Build();
  ASSERT_EQ(s.frames.size(), 1u);
  EXPECT_EQ(s.frames[0].meshes.size(), 1u);
  // The stats count real cameras, so the stand-by frame leaves this at 0 although a frame with a
  // mesh was made.
  EXPECT_EQ(s.renderer.stats().cameras, 0);
}

TEST(SceneRendererTest, UiRectanglesAreFlippedToFramebufferPixelsWithGroupAlphaAndFill) {
  Scene s;
  AddCamera(s.world);
  Canvas* canvas = uitest::MakeCanvas(s.world, 540, 960);
  // 200 × 100 canvas units at 100 above the centre; the reference canvas is 1080 × 1920, so
  // on a 540 × 960 screen it is 100 × 50 pixels centred at (270, 430) from the top,
  // its top edge at 405.
  Image* bar = uitest::MakeBox(canvas->transform(), "Bar", {200, 100}, {0, 100});
  bar->color = {1, 0, 0, 1};
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->SetFillAmount(0.25f);
  // The group's alpha multiplies the colour's: 1 × 0.5 gives the 0.5 expected of the drawn item,
  // while the Image keeps its own colour.
  bar->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Text* label = uitest::MakeRect(canvas->transform(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {400, 80}, {0, 0})
                    ->gameObject()
                    ->AddComponent<Text>();
  label->text = "LEVEL 3";
  label->fontSize = 40;
  label->alignment = TextAnchor::UpperLeft;
  s.world.Step(0.02f);

  // Drawn at twice the screen size: everything scales by 2.
  s.renderer.Build(s.world, 1080, 1920, s.frames);
  const render::UiList& ui = s.frames.back().ui;
  ASSERT_EQ(ui.items.size(), 2u);
  const render::UiItem& box = ui.items[0];
  EXPECT_EQ(box.kind, render::UiItemKind::Panel);
  // On the 540 × 960 screen the left edge is 270 - 50 = 220 and the top edge 405; doubled, they
  // are 440 and 810. The width stays the full 200 even though the bar is a quarter filled, because
  // the fill travels separately in fillAmount.
  EXPECT_NEAR(box.rect.x, 440.0f, 1e-3f);
  EXPECT_NEAR(box.rect.y, 810.0f, 1e-3f);
  EXPECT_NEAR(box.rect.width, 200.0f, 1e-3f);
  EXPECT_NEAR(box.rect.height, 100.0f, 1e-3f);
  EXPECT_NEAR(box.color.a, 0.5f, 1e-5f);
  EXPECT_EQ(box.fill, render::FillMethod::Horizontal);
  EXPECT_NEAR(box.fillAmount, 0.25f, 1e-6f);
  const render::UiItem& text = ui.items[1];
  EXPECT_EQ(text.kind, render::UiItemKind::Text);
  EXPECT_EQ(text.text, "LEVEL 3");
  EXPECT_NEAR(text.style.pixelSize, 40.0f, 1e-3f);  // 40 units × 0.5 canvas scale × 2
  EXPECT_EQ(text.style.align, render::TextAlign::Left);
  EXPECT_EQ(text.style.verticalAlign, render::TextVerticalAlign::Top);
}

// A TextMesh follows its object's scale of 2: the offset of 0.5 lifts it from y 2 to 3, and the
// height of 1.5 becomes 3.
TEST(SceneRendererTest, TextMeshAndLooseUiTextBecomeSceneLabels) {
  Scene s;
  AddCamera(s.world);
  GameObject* go = s.world.CreateGameObject("Label");
  go->transform()->SetPosition({0, 2, 12});
  go->transform()->SetLocalScale(glm::vec3(2.0f));
  TextMesh* tm = go->AddComponent<TextMesh>();
  tm->text = "+10";
  tm->height = 1.5f;
  tm->offset = {0, 0.5f, 0};
  tm->billboard = true;
  Text* loose = s.world.CreateGameObject("Loose")->AddComponent<Text>();
  loose->text = "x2";
  loose->fontSize = 36;
  loose->color = {0, 1, 0, 1};

  const render::RenderFrame& f = s.Build();
  ASSERT_EQ(f.labels.size(), 2u);
  // The two labels are told apart by their text, so the test does not depend on which kind is
  // collected first.
  const render::TextLabel* a = f.labels[0].text == "+10" ? &f.labels[0] : &f.labels[1];
  const render::TextLabel* b = a == &f.labels[0] ? &f.labels[1] : &f.labels[0];
  ExpectNear(a->position, {0, 3, 12});
  EXPECT_NEAR(a->height, 3.0f, 1e-5f);
  EXPECT_TRUE(a->billboard);
  EXPECT_EQ(b->text, "x2");
  // A Text outside a canvas has no pixels to go by, so its font size is turned into world height
  // at 20 to the unit: 36 gives 1.8.
  EXPECT_NEAR(b->height, 36.0f / 20.0f, 1e-5f);
  EXPECT_EQ(b->color, loose->color);
}

// A gameplay component of its own kind for the default-look rules.
struct Marker : Component {};

TEST(SceneRendererTest, DefaultLooksRunOnlyWhereNoMeshRendererIsPresent) {
  Scene s;
  AddCamera(s.world);
  int looked = 0;
  // Registered without the last argument, a look is a fallback: it runs for Bare but not for
  // Dressed, which has a renderer below it.
  s.renderer.SetLook<Marker>([&](Marker& m, SceneDraw& d) {
    ++looked;
    d.AddMesh(MeshKind::Boss, m.transform()->localToWorldMatrix(), {1, 0, 1, 1}, 0);
  });
  int decorated = 0;
  // Passing false makes the look run beside a renderer as well, so it is called for both objects.
  // It joins the first look for the same type and does not replace it.
  s.renderer.SetLook<Marker>([&](Marker&, SceneDraw&) { ++decorated; }, false);
  s.world.CreateGameObject("Bare")->AddComponent<Marker>();
  GameObject* dressed = s.world.CreateGameObject("Dressed");
  dressed->AddComponent<Marker>();
  // A renderer below it, even switched off, means the data chose its look.
  MeshRenderer* r = AddRenderer(s.world, MeshKind::Hero, {0, 0, 0}, "Model");
  r->transform()->SetParent(dressed->transform());
  r->gameObject()->SetActive(false);

  const render::RenderFrame& f = s.Build();
  EXPECT_EQ(looked, 1);
  EXPECT_EQ(decorated, 2);
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].mesh, render::ToMeshId(MeshKind::Boss));
  // Three look calls were made, but the two decorating ones are not counted as default looks.
  EXPECT_EQ(s.renderer.stats().defaultLooks, 1);
}

TEST(SceneRendererTest, ClaimedTextsAreNotDrawnTwice) {
  Scene s;
  AddCamera(s.world);
  Text* label = s.world.CreateGameObject("GateLabel")->AddComponent<Text>();
  label->text = "-5";
  // The look draws the text itself and then claims it. Without the claim, the loose Text would
  // also become a label in the usual way and there would be two; the red colour shows which one is
  // left.
  s.renderer.SetLook<Text>(
      [](Text& t, SceneDraw& d) {
        d.AddWorldText(t, {1, 0, 0, 1});
        d.ClaimText(&t);
      },
      false);
  const render::RenderFrame& f = s.Build();
  ASSERT_EQ(f.labels.size(), 1u);
  EXPECT_EQ(f.labels[0].color, glm::vec4(1, 0, 0, 1));
}

TEST(SceneRendererTest, MeshKindsAreReadFromDataByName) {
  const FieldInfo* field = TypeRegistry::Get().Find("MeshRenderer")->FindField("mesh");
  ASSERT_NE(field, nullptr);
  World world;
  MeshRenderer& r = *world.CreateGameObject("Thing")->AddComponent<MeshRenderer>();
  FieldReadContext ctx;
  // Walks all values below Count, so a new mesh kind is covered as soon as it is added and fails
  // here if its name cannot be read back.
  for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
    const auto kind = static_cast<MeshKind>(k);
    const std::string error =
        field->read(r, nlohmann::json(std::string(render::MeshKindName(kind))), ctx);
    EXPECT_EQ(error, "") << render::MeshKindName(kind);
    EXPECT_EQ(r.mesh, kind);
  }
  // The reader reports failure through its returned text, where empty means success.
  EXPECT_NE(field->read(r, nlohmann::json("Dragon"), ctx), "");
}

}  // namespace
}  // namespace tov
