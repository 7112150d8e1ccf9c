/*
 * Checks how the run's default looks turn game components into mesh instances, shadows and labels.
 * Each test puts a few objects into a small world by hand, has the scene renderer build its frames
 * and reads the last one as plain data, so no pixels are compared. Changing an object shows only
 * after another Build, which is why several tests build, switch something and build again.
 */
#include "frontend/run_looks.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/baked_animation.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/text.h"
#include "game/run/coin_obj.h"
#include "game/run/gate.h"
#include "game/run/gate_option.h"
#include "game/run/player_character.h"
#include "game/run/run_layers.h"

namespace tov {
namespace {

using render::MeshKind;

// Build must run before Count, which reads the last frame built. The reference Build returns
// points into the reused vector, so it should not be read after a later Build.
struct Looks {
  World world;
  SceneRenderer renderer;
  std::vector<render::RenderFrame> frames;
  Looks() { AddRunLooks(renderer); }
  const render::RenderFrame& Build() {
    renderer.Build(world, 540, 960, frames);
    return frames.back();
  }
  int Count(MeshKind kind) {
    int n = 0;
    for (const render::MeshInstance& m : frames.back().meshes)
      n += m.mesh == render::ToMeshId(kind);
    return n;
  }
};

TEST(RunLooks, CrowdMembersWithoutARendererStandAtTheirModelUntilItIsSwitchedOff) {
  Looks l;
  GameObject* member = l.world.CreateGameObject("Member");
  member->transform()->SetPosition({1, 0, 5});
  auto* character = member->AddComponent<PlayerCharacter>();
  GameObject* model = l.world.CreateGameObject("Model", member->transform());
  BakedAnimation* anim = model->AddComponent<BakedAnimation>();
  // The clip list has to be there before Play(0), and that index is what the drawn instance must
  // carry as its clip.
  anim->SetClips({{"Run", 0.6f, true, {}}});
  anim->Play(0);
  character->anim.Reset(anim);

  const render::RenderFrame& f = l.Build();
  ASSERT_EQ(l.Count(MeshKind::Hero), 1);
  EXPECT_EQ(f.meshes[0].clip, 0);
  // Column 3 of a glm matrix is the translation, so this is the x of the member, whose model sits
  // at its origin.
  EXPECT_NEAR(f.meshes[0].model[3].x, 1.0f, 1e-5f);
  EXPECT_EQ(f.meshes[0].color, RunPalette::kHero);
  EXPECT_EQ(f.shadows.size(), 1u);

  model->SetActive(false);  // dead and gone
  l.Build();
  EXPECT_EQ(l.Count(MeshKind::Hero), 0);

  // A renderer in the data replaces the default look.
  model->SetActive(true);
  // The model is active again here, so the missing hero is due to the renderer and not to a hidden
  // model.
  model->AddComponent<MeshRenderer>()->mesh = MeshKind::Sphere;
  l.Build();
  EXPECT_EQ(l.Count(MeshKind::Hero), 0);
  EXPECT_EQ(l.Count(MeshKind::Sphere), 1);
}

TEST(RunLooks, GivenTwiceTheyStillDrawEveryObjectOnce) {
  Looks l;
  // The constructor has already added the looks once. If they were added up, there would be two
  // heroes, two coins and four shadows.
  AddRunLooks(l.renderer);  // the screenshot tests share one renderer
  // This member has neither a model nor an animation and must still be drawn.
  l.world.CreateGameObject("Member")->AddComponent<PlayerCharacter>();
  l.world.CreateGameObject("Coin")->AddComponent<CoinObj>();
  const render::RenderFrame& f = l.Build();
  EXPECT_EQ(l.Count(MeshKind::Hero), 1);
  EXPECT_EQ(l.Count(MeshKind::Coin), 1);
  EXPECT_EQ(f.shadows.size(), 2u);
}

TEST(RunLooks, GateLabelsTakeTheColourOfTheirOperationUntilTheGateIsSpent) {
  struct Case {
    GateOperation op;
    glm::vec4 own;  // the Text's colour in the data
    bool spent;
    glm::vec4 drawn;
  };
  const glm::vec4 white(1.0f), green(0.1f, 0.9f, 0.2f, 1.0f);
  // White in the data counts as no colour chosen, so the operation decides: add and multi take the
  // good colour, minus and devide the bad one. A spent gate overrides this, as the fifth case
  // shows with add. The last case keeps its own green although minus would give the bad colour.
  const Case cases[] = {
      {GateOperation::add, white, false, RunPalette::kGoodLabel},
      {GateOperation::multi, white, false, RunPalette::kGoodLabel},
      {GateOperation::minus, white, false, RunPalette::kBadLabel},
      {GateOperation::devide, white, false, RunPalette::kBadLabel},
      {GateOperation::add, white, true, RunPalette::kSpentLabel},
      {GateOperation::minus, green, false, green},  // a colour chosen in the data stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    // A new world for each case keeps the gates of earlier cases out of the label count.
    Looks l;
    GameObject* gateGo = l.world.CreateGameObject("Gate");
    Gate* gate = gateGo->AddComponent<Gate>();
    gate->isFirst = true;
    GameObject* optionGo = l.world.CreateGameObject("Option", gateGo->transform());
    GateOption* option = optionGo->AddComponent<GateOption>();
    option->op = c.op;
    option->value = 3;
    option->gate.Reset(gate);
    Text* label = l.world.CreateGameObject("Label", optionGo->transform())->AddComponent<Text>();
    label->color = c.own;
    option->text.Reset(label);
    l.world.Step(0.02f);  // Start writes the label
    // Clearing isCal marks the gate as spent. It comes after the step, so the label has already
    // been written.
    if (c.spent) gate->isCal = false;

    const render::RenderFrame& f = l.Build();
    // The label is an ordinary Text too, so it could be drawn a second time by the general rule
    // for texts; exactly one is allowed.
    ASSERT_EQ(f.labels.size(), 1u) << "drawn once, by the gate's rule";
    EXPECT_EQ(f.labels[0].text, option->Label());
    EXPECT_EQ(f.labels[0].color, c.drawn);
    EXPECT_EQ(l.Count(MeshKind::GatePanel), 1);
  }
}

TEST(RunLooks, APickedUpCoinIsNotDrawn) {
  Looks l;
  GameObject* coin = l.world.CreateGameObject("Coin");
  auto* c = coin->AddComponent<CoinObj>();
  GameObject* mesh = l.world.CreateGameObject("Mesh", coin->transform());
  c->meshObj.Reset(mesh);
  l.Build();
  EXPECT_EQ(l.Count(MeshKind::Coin), 1);
  // Only the mesh child goes off; the coin object stays active, so the look has to follow meshObj.
  mesh->SetActive(false);
  l.Build();
  EXPECT_EQ(l.Count(MeshKind::Coin), 0);
}

TEST(RunLooks, AGatePanelFillsItsTriggerAndHidesWithTheRestOfAHiddenGate) {
  Looks l;
  GameObject* pair = l.world.CreateGameObject("Gate 2");
  auto* gate = pair->AddComponent<Gate>();
  GameObject* left = l.world.CreateGameObject("Left", pair->transform());
  left->SetLayer(RunLayers::Get(RunLayers::kCharacter));
  // The panel takes its size from this trigger box, not from a mesh in the data.
  left->AddComponent<BoxCollider>()->size = {2.8f, 3.0f, 0.3f};
  auto* option = left->AddComponent<GateOption>();
  option->gate.Reset(gate);
  GameObject* label = l.world.CreateGameObject("Label", left->transform());
  option->text.Reset(label->AddComponent<Text>());
  gate->opl.Reset(option);

  const render::RenderFrame& f = l.Build();
  ASSERT_EQ(l.Count(MeshKind::GatePanel), 1);
  EXPECT_EQ(l.Count(MeshKind::GateFrame), 0) << "the frame is the level's FrameLeft/FrameRight";
  // The length of the first column is the scale along x, whatever the rotation: 2.8 / 3.6 is about
  // 0.778.
  EXPECT_NEAR(glm::length(glm::vec3(f.meshes[0].model[0])), 2.8f / 3.6f, 1e-5f);
  EXPECT_EQ(f.meshes[0].layer, RunLayers::Get(RunLayers::kCharacter));

  // Further down a chain: everything but the triggers is hidden, and so is the sheet.
  gate->Hide();
  l.Build();
  ASSERT_EQ(l.Count(MeshKind::GatePanel), 1);
  // The sheet is still listed after Hide, so the count stays 1 and only the layer tells that it is
  // hidden. The frame is fetched afresh because f belongs to the earlier Build.
  EXPECT_EQ(l.frames.back().meshes[0].layer, RunLayers::Get(RunLayers::kObjectToHide));
}

}  // namespace
}  // namespace tov
