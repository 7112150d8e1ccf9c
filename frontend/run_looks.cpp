#include "frontend/run_looks.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/text.h"
#include "frontend/crowd_looks.h"
#include "frontend/gate_looks.h"
#include "frontend/hazard_looks.h"
#include "frontend/run_effects.h"
#include "game/run/auto_hammer.h"
#include "game/run/boss_character.h"
#include "game/run/coin_obj.h"
#include "game/run/enemy_character.h"
#include "game/run/gate.h"
#include "game/run/gate_option.h"
#include "game/run/moving_object.h"
#include "game/run/pillar_thorn.h"
#include "game/run/player_character.h"
#include "game/run/player_controller.h"
#include "game/run/run_layers.h"
#include "game/run/stair_obj.h"

namespace tov {
namespace {

using render::MeshKind;

constexpr float kHeroScale = 0.6f;
constexpr float kEnemyScale = 0.75f;
constexpr float kBossScale = 2.6f;
constexpr float kCoinScale = 0.6f;
constexpr float kPanelWidth = 3.6f;  // the GatePanel mesh

bool Grows(GateOperation op) {
  return op == GateOperation::add || op == GateOperation::multi;
}

glm::mat4 Scaled(const Transform& t, float s) {
  return glm::scale(t.localToWorldMatrix(), glm::vec3(s));
}

// The object a character's figure stands on: its model while it has one
// (the model is switched off when the character dies and vanishes), else the
// character itself. Null: nothing to draw.
const GameObject* FigureObject(const Character& c, const BakedAnimation* model) {
  if (model == nullptr) return c.gameObject();
  return model->gameObject()->activeInHierarchy() ? model->gameObject() : nullptr;
}

void Figure(SceneDraw& d, const Character& c, const BakedAnimation* model, MeshKind kind,
            glm::vec4 colour, float scale) {
  const GameObject* at = FigureObject(c, model);
  if (at == nullptr) return;
  const glm::mat4 m = Scaled(*at->transform(), scale);
  const BakedAnimation* anim = model != nullptr ? model : SceneDraw::AnimationFor(*c.gameObject());
  // Seconds of spread from the object's place, so the crowd steps out of phase.
  const glm::vec3 p = c.transform()->localPosition();
  const float offset = glm::fract(glm::sin(p.x * 12.9898f + p.z * 78.233f) * 43758.547f) * 2.0f;
  render::MeshInstance& inst = d.AddMesh(kind, m, colour, at->layer(), anim, offset);
  inst.outline = true;
  if (anim == nullptr)
    if (const Animator* animator = SceneDraw::AnimatorFor(*c.gameObject()))
      SceneDraw::ApplyAnimator(inst, *animator);
  d.AddShadowUnder(kind, m, at->layer());
}

void GateLabel(GateOption& o, SceneDraw& d) {
  Text* label = o.text.get();
  if (label == nullptr || !label->isActiveAndEnabled() || label->canvas() != nullptr) return;
  const glm::vec4 own = label->drawColour();
  const bool white = own.r > 0.99f && own.g > 0.99f && own.b > 0.99f;
  // A spent gate shows its numbers in grey, as the deactivated label font does.
  const Gate* g = o.gate.get();
  glm::vec4 colour = g != nullptr && !g->isCal ? RunPalette::kSpentLabel
                     : Grows(o.op)             ? RunPalette::kGoodLabel
                                               : RunPalette::kBadLabel;
  colour.a = own.a;
  if (GateLooks::Label(o, d, white ? colour : glm::vec4(-1.0f))) return;
  d.AddWorldText(*label, white ? colour : glm::vec4(-1.0f));
  d.ClaimText(label);
}

void GatePanel(GateOption& o, SceneDraw& d) {
  const Gate* g = o.gate.get();
  glm::mat4 m = o.transform()->localToWorldMatrix();
  // The sheet fills its trigger's width, so it meets the frame's posts (the
  // level's FrameLeft/FrameRight, drawn by their own renderers).
  if (const auto* box = o.GetComponent<BoxCollider>(); box != nullptr && box->size.x > 0.0f)
    m = glm::scale(m, {box->size.x / kPanelWidth, 1.0f, 1.0f});
  // A gate further down a chain keeps its panels' triggers on their layer
  // but hides the rest (label, frames) until the pair before it is used:
  // the sheet hides with them.
  int layer = o.gameObject()->layer();
  if (const Text* label = o.text.get();
      label != nullptr && label->gameObject()->layer() == RunLayers::Get(RunLayers::kObjectToHide))
    layer = label->gameObject()->layer();
  const bool spent = g != nullptr && !g->isCal;
  glm::vec4 panel = Grows(o.op) ? RunPalette::kGoodGate : RunPalette::kBadGate;
  if (spent) panel = glm::vec4(0.7f, 0.7f, 0.75f, 0.45f);
  if (GateLooks::Panel(o, d, panel)) return;
  d.AddMesh(MeshKind::GatePanel, m, panel, layer).emission = 0.35f;
}

// Finish steps in rainbow order up the staircase.
constexpr glm::vec4 kStepColours[] = {{1.0f, 0.3f, 0.35f, 1}, {1.0f, 0.6f, 0.2f, 1},
                                      {1.0f, 0.88f, 0.2f, 1}, {0.35f, 0.85f, 0.4f, 1},
                                      {0.25f, 0.7f, 1.0f, 1}, {0.55f, 0.45f, 1.0f, 1}};

// A step fills its box collider (the StairStep mesh is 4 x 0.5 x 1 with its
// top at y = 0 and its front at z = 0); without a collider it is the mesh's size.
void StairLook(StairObj& step, SceneDraw& d) {
  glm::mat4 m = step.transform()->localToWorldMatrix();
  if (const auto* box = step.GetComponent<BoxCollider>()) {
    const glm::vec3 s = glm::max(box->size, glm::vec3(1e-3f));
    m = glm::translate(m, box->center + glm::vec3(0.0f, s.y * 0.5f, -s.z * 0.5f));
    m = glm::scale(m, {s.x / 4.0f, s.y / 0.5f, s.z});
  }
  const int index = std::max(step.transform()->GetSiblingIndex(), 0);
  d.AddMesh(MeshKind::StairStep, m, kStepColours[index % 6], step.gameObject()->layer());
}

}  // namespace

void AddRunLooks(SceneRenderer& r) {
  // Looks add up, so a renderer given the run's looks again (tests share one)
  // would draw everything twice: the hero's look tells they are in.
  if (r.HasLook(typeid(PlayerCharacter))) return;
  r.SetLook<PlayerCharacter>([](PlayerCharacter& c, SceneDraw& d) {
    Figure(d, c, c.anim.get(), MeshKind::Hero, RunPalette::kHero, kHeroScale);
  });
  r.SetLook<EnemyCharacter>([](EnemyCharacter& c, SceneDraw& d) {
    Figure(d, c, c.anim.get(), MeshKind::Enemy, RunPalette::kEnemy, kEnemyScale);
  });
  r.SetLook<BossCharacter>([](BossCharacter& c, SceneDraw& d) {
    if (c._isDead) return;
    Figure(d, c, nullptr, MeshKind::Boss, RunPalette::kBoss, kBossScale);
  });
  r.SetLook<GateOption>(GateLabel, false);
  r.SetLook<GateOption>(GatePanel);
  r.SetLook<CoinObj>([](CoinObj& c, SceneDraw& d) {
    const GameObject* mesh = c.meshObj.get();
    if (mesh != nullptr && !mesh->activeInHierarchy()) return;  // picked up
    const Transform& t = mesh != nullptr ? *mesh->transform() : *c.transform();
    const glm::mat4 m = Scaled(t, kCoinScale);
    d.AddMesh(MeshKind::Coin, m, RunPalette::kCoin, c.gameObject()->layer()).emission = 0.6f;
    d.AddShadowUnder(MeshKind::Coin, m, c.gameObject()->layer(), 0.0f, 0.25f);
  });
  r.SetLook<PillarThorn>([](PillarThorn& p, SceneDraw& d) {
    const GameObject* mesh = p.meshGameObj.get();
    if (mesh != nullptr && !mesh->activeInHierarchy()) return;
    const Transform* t = p.trans.get() != nullptr ? p.trans.get() : p.transform();
    const glm::mat4 m = t->localToWorldMatrix();
    d.AddMesh(MeshKind::SpikedPillar, m, {0.95f, 0.45f, 0.2f, 1.0f}, p.gameObject()->layer());
    d.AddShadowUnder(MeshKind::SpikedPillar, m, p.gameObject()->layer());
  });
  r.SetLook<AutoHammer>([](AutoHammer& h, SceneDraw& d) {
    d.AddMesh(MeshKind::Hammer, h.transform()->localToWorldMatrix(), {0.95f, 0.3f, 0.35f, 1.0f},
              h.gameObject()->layer());
  });
  r.SetLook<StairObj>(StairLook);
  AddHazardLooks(r);
  AddCrowdLooks(r);
  GateLooks::AddSkipGateLooks(r);
  r.SetLook<PlayerController>(
      [](PlayerController& c, SceneDraw& d) {
        if (c.gameObject() == nullptr || PlayerController::Instance.get() != &c) return;
        if (const auto* fx = c.gameObject()->world().GetSystem<RunEffects>()) fx->Draw(d);
      },
      false);
  r.SetLook<MovingObject>([](MovingObject& o, SceneDraw& d) {
    const Transform* t = o.objTrans.get() != nullptr ? o.objTrans.get() : o.transform();
    const glm::mat4 m = t->localToWorldMatrix();
    d.AddMesh(MeshKind::MovingBlock, m, {1.0f, 0.82f, 0.15f, 1.0f}, o.gameObject()->layer());
    d.AddShadowUnder(MeshKind::MovingBlock, m, o.gameObject()->layer());
  });
}

}  // namespace tov
