// Gate numbers stay readable: a close pair of gates does not print one
// label over another, and a used gate drops away.
#include "frontend/gate_looks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/text.h"
#include "frontend/run_effects.h"
#include "frontend/run_looks.h"
#include "game/run/gate.h"
#include "game/run/gate_option.h"

namespace tov {
namespace {

struct Pair {
  Gate* gate;
  GateOption* left;
  GateOption* right;
};

Pair MakePair(World& world, float z, int leftValue, int rightValue) {
  GameObject* gateGo = world.CreateGameObject("Gate");
  gateGo->transform()->SetPosition({0.0f, 0.0f, z});
  Pair p{gateGo->AddComponent<Gate>(), nullptr, nullptr};
  p.gate->isFirst = true;
  for (int side = -1; side <= 1; side += 2) {
    GameObject* go = world.CreateGameObject("Option", gateGo->transform());
    go->transform()->SetLocalPosition({side * 1.8f, 0.0f, 0.0f});
    GateOption* o = go->AddComponent<GateOption>();
    o->op = GateOperation::add;
    o->value = side < 0 ? leftValue : rightValue;
    o->gate.Reset(p.gate);
    Text* label = world.CreateGameObject("Label", go->transform())->AddComponent<Text>();
    label->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
    o->text.Reset(label);
    (side < 0 ? p.left : p.right) = o;
  }
  return p;
}

std::vector<std::string> Labels(World& world, SceneRenderer& renderer) {
  std::vector<render::RenderFrame> frames;
  renderer.Build(world, 540, 960, frames);
  std::vector<std::string> out;
  for (const render::TextLabel& l : frames.back().labels) out.push_back(l.text);
  return out;
}

TEST(GateLooks, OnlyTheNearerOfACloseGatePairShowsItsNumbers) {
  World world;
  RunEffects* fx = RunEffects::Ensure(world);
  SceneRenderer renderer;
  AddRunLooks(renderer);
  const Pair near = MakePair(world, 20.0f, 5, 7);
  const Pair close = MakePair(world, 26.0f, 30, 40);  // right behind it
  const Pair far = MakePair(world, 60.0f, 2, 3);      // far enough to stand clear
  world.Step(0.02f);

  EXPECT_FALSE(fx->GateLabelHidden(near.left));
  EXPECT_FALSE(fx->GateLabelHidden(near.right));
  EXPECT_TRUE(fx->GateLabelHidden(close.left));
  EXPECT_TRUE(fx->GateLabelHidden(close.right));
  EXPECT_FALSE(fx->GateLabelHidden(far.left));
  EXPECT_EQ(Labels(world, renderer), (std::vector<std::string>{"+5", "+7", "+2", "+3"}));

  // Once the first pair is used it drops away and the next one reads.
  near.gate->isCal = false;
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  EXPECT_FALSE(fx->GateLabelHidden(close.left));
  EXPECT_LT(fx->GateFade(near.left), 1.0f);
  EXPECT_GT(fx->GateFade(near.left), 0.0f);
  for (int i = 0; i < 25; ++i) world.Step(0.02f);
  EXPECT_EQ(fx->GateFade(near.left), 0.0f);
  EXPECT_EQ(fx->GateFade(close.left), 1.0f);
  EXPECT_EQ(Labels(world, renderer), (std::vector<std::string>{"+30", "+40", "+2", "+3"}));
}

int CountMeshes(const render::RenderFrame& f, render::MeshKind kind) {
  int n = 0;
  for (const render::MeshInstance& m : f.meshes) n += m.mesh == render::ToMeshId(kind) ? 1 : 0;
  return n;
}

TEST(GateLooks, AGateWithAFrameOfItsOwnShowsOnlyThatFrame) {
  World world;
  RunEffects::Ensure(world);
  SceneRenderer renderer;
  AddRunLooks(renderer);
  const Pair framed = MakePair(world, 20.0f, 5, 7);
  // The pair's data frames its left option, sized to a sheet 5.4 wide.
  GameObject* frame = world.CreateGameObject("FrameLeft", framed.gate->transform());
  frame->transform()->SetLocalPosition(framed.left->transform()->localPosition());
  frame->transform()->SetLocalScale({1.5f, 1.0f, 1.0f});
  frame->AddComponent<MeshRenderer>()->mesh = render::MeshKind::GateFrame;
  BoxCollider* box = framed.left->gameObject()->AddComponent<BoxCollider>();
  box->size = {5.4f, 3.0f, 0.3f};
  world.Step(0.02f);
  std::vector<render::RenderFrame> frames;
  renderer.Build(world, 540, 960, frames);
  // One frame from the data, one drawn for the right option, which has none.
  EXPECT_EQ(CountMeshes(frames.back(), render::MeshKind::GateFrame), 2);
  ASSERT_EQ(CountMeshes(frames.back(), render::MeshKind::GatePanel), 2);
  // The framed sheet fills its frame: 1.5 times the mesh's width.
  float widest = 0.0f;
  for (const render::MeshInstance& m : frames.back().meshes)
    if (m.mesh == render::ToMeshId(render::MeshKind::GatePanel))
      widest = std::max(widest, glm::length(glm::vec3(m.model[0])));
  EXPECT_NEAR(widest, 1.5f, 1e-4f);
  // A frame hidden on its layer (a gate further down a chain) takes the sheet along.
  frame->SetLayer(7);
  renderer.Build(world, 540, 960, frames);
  int onFramesLayer = 0;
  for (const render::MeshInstance& m : frames.back().meshes)
    onFramesLayer += m.mesh == render::ToMeshId(render::MeshKind::GatePanel) && m.layer == 7;
  EXPECT_EQ(onFramesLayer, 1);
}

TEST(GateLooks, SignsReadAtADistance) {
  const struct {
    const char* label;
    const char* shown;
  } cases[] = {{"+10", "+10"},
               {"x2",
                "\xC3\x97"
                "2"},
               {"-5",
                "\xE2\x88\x92"
                "5"},
               {"\xC3\xB7"
                "3",
                "\xC3\xB7"
                "3"}};
  for (const auto& c : cases) EXPECT_EQ(GateLooks::ShownText(c.label), c.shown) << c.label;
}

}  // namespace
}  // namespace tov
