/*
 * Computes how units, finish steps, the finish arch and hazards look, and writes it to their
 * render components and transforms. It keeps no state between calls: the looks follow from the
 * arguments and the objects, and positions are set outright instead of added to, so the animated
 * functions can be called again each frame. The boss's sinking needs one order of calls: BossParts
 * records the resting offsets first, then BossAfterDeath works from that record. Transforms of
 * models and the arch are changed only when LooksOnly finds no collider on or below them.
 */
#include "frontend/stage_dressing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/run/auto_hammer.h"
#include "game/run/boss_character.h"
#include "game/run/boss_hp_bar.h"
#include "game/run/disable_object.h"
#include "game/run/enemy_character.h"
#include "game/run/killable_obj_interface.h"
#include "game/run/moving_object.h"
#include "game/run/player_character.h"
#include "game/run/stair_controller.h"
#include "game/run/stair_obj.h"

namespace tov::StageDressing {
namespace {

using render::MeshKind;

bool IsFigure(MeshKind k) {
  return k == MeshKind::Hero || k == MeshKind::Enemy || k == MeshKind::Boss;
}

// An object may be moved or scaled for its look only when nothing on it or
// below it takes part in physics.
bool LooksOnly(const GameObject& go) {
  return go.GetComponentInChildren<Collider>(true) == nullptr;
}

// `h` goes once round the colour wheel from 0 to 1 and then repeats. The pure colour is mixed with
// 28 percent white, so h = 0 gives (1, 0.28, 0.28) instead of full red.
glm::vec3 Hue(float h) {
  const glm::vec3 k =
      glm::abs(glm::fract(glm::vec3(h) + glm::vec3(0.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f);
  return glm::mix(glm::vec3(1.0f), glm::clamp(k - 1.0f, 0.0f, 1.0f), 0.72f);
}

}  // namespace

int HitPoints(const Character& c) {
  if (const auto* e = dynamic_cast<const EnemyCharacter*>(&c)) return e->hp;
  if (const auto* b = dynamic_cast<const BossCharacter*>(&c)) return b->hp;
  return 0;
}

MeshRenderer* FigureOf(const Character& c) {
  for (MeshRenderer* r : c.gameObject()->GetComponentsInChildren<MeshRenderer>(true))
    if (IsFigure(r->mesh)) return r;
  return nullptr;
}

// Each doubling of hit points adds 0.3: 40 gives 1, 80 gives 1.3, 160 gives 1.6. The max keeps low
// or zero values at 1 and away from the logarithm of zero.
float BossScale(int hp) {
  return 1.0f + 0.3f * std::log2(std::max(hp, 40) / 40.0f);
}

// The mesh kind decides the dressing, not the class of the character. Enemies with fewer than 3
// hit points keep the look they have.
void DressUnit(Character& c, int hp) {
  MeshRenderer* body = FigureOf(c);
  if (body == nullptr) return;
  if (body->mesh == MeshKind::Hero) {
    // A steady spread from the member's pool slot: 0.92 to 1.1 of the
    // height, and a little slimmer than the grid's spacing so gaps show
    // between neighbours.
    const uintptr_t id = reinterpret_cast<uintptr_t>(&c) / sizeof(void*);
    // The remainder runs from 0 to 96, so u covers 0 to 1 with both ends. It depends only on the
    // object's address, so dressing the same member again gives the same height.
    const float u = static_cast<float>((id * 2654435761u >> 7) % 97) / 96.0f;
    const float h = 0.92f + 0.18f * u;
    const float w = 0.9f - 0.06f * u;
    body->scale = glm::vec3(w, h, w);
    return;
  }
  if (body->mesh == MeshKind::Enemy && hp >= 3) {
    // Brutes: broader, darker, with a glow of menace.
    const float s = std::min(1.0f + 0.1f * static_cast<float>(hp - 2), 1.5f);
    body->scale = glm::vec3(s * 1.08f, s, s * 1.08f);
    body->color = glm::vec4(0.62f, 0.1f, 0.16f, 1.0f);
    return;
  }
  if (body->mesh == MeshKind::Boss) {
    GameObject* model = body->gameObject();
    // A collider anywhere on the model would grow with it and change the fight, so such a boss is
    // left as it is.
    if (!LooksOnly(*model)) return;
    const float s = BossScale(hp);
    // Scales the transform, not the renderer as for the other figures, so that the head gear below
    // it grows along.
    model->transform()->SetLocalScale(glm::vec3(s));
    // Head gear sits on the head instead of hovering over it; the cone
    // hats become helmets.
    for (Transform* child : model->transform()->children()) {
      GameObject* g = child->gameObject();
      // Tests for names that begin with "Head".
      if (g->name.rfind("Head", 0) != 0) continue;
      glm::vec3 p = child->localPosition();
      // Measured in the model's own space, so it follows the scale set above.
      p.y = 1.78f;
      child->SetLocalPosition(p);
      if (MeshRenderer* r = g->GetComponent<MeshRenderer>();
          r != nullptr && r->mesh == MeshKind::Cone) {
        // Once changed, the mesh is no longer a cone, so dressing the boss again skips this step.
        r->mesh = MeshKind::Sphere;
        r->scale = glm::vec3(0.95f, 0.6f, 0.95f);
      }
    }
    if (auto* boss = dynamic_cast<BossCharacter*>(&c))
      if (BossHPBar* bar = boss->bossBar.get()) {
        Transform* t = bar->transform();
        glm::vec3 p = t->localPosition();
        // The bar's height follows the boss's scale: 2.8 at scale 1, 3.4 at scale 1.3.
        p.y = 2.0f * s + 0.8f;
        t->SetLocalPosition(p);
      }
  }
}

void BossAfterDeath(Character& c, float t01, const std::vector<SunkPart>& parts) {
  if (t01 < 0.0f) return;
  auto* boss = dynamic_cast<BossCharacter*>(&c);
  if (boss == nullptr) return;
  if (BossHPBar* bar = boss->bossBar.get()) bar->transform()->SetLocalScale(glm::vec3(0.0f));
  // Every piece of the body (head gear and weapon hang on bones of their
  // own) goes down through the track, through the render offset only.
  const float k = std::clamp(t01, 0.0f, 1.0f);
  // Slow at first, then faster: halfway through the depth is 4.2, at the end 12.
  const float depth = 12.0f * k * (0.4f + 0.6f * k);
  for (const SunkPart& p : parts) {
    MeshRenderer* r = p.look.get();
    if (r == nullptr) continue;
    // Dividing by the part's world scale makes differently scaled parts sink equally far: a depth
    // of 12 becomes an offset of 6 at scale 2. The lower limit avoids dividing by zero for
    // flattened parts.
    const float sy = std::max(std::abs(r->transform()->lossyScale().y), 1e-3f);
    // Counts from the recorded offset, not the current one, or the sinking would add up with every
    // call.
    r->offset = p.offset - glm::vec3(0.0f, depth / sy, 0.0f);
    if (k > 0.3f) r->castShadow = false;
  }
}

// Call this before the first BossAfterDeath; later, the sunken offsets would be recorded as the
// resting ones.
std::vector<SunkPart> BossParts(const Character& c) {
  std::vector<SunkPart> parts;
  for (MeshRenderer* r : c.gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    SunkPart p;
    p.look.Reset(r);
    p.offset = r->offset;
    parts.push_back(p);
  }
  return parts;
}

// A tower of R rows tops out on step 2R - 3 (measured on the content's
// staircase), and the finish pays the integer part of 1 + 0.2 (R - 1)
// times the crowd: one more for every five rows.
int StepFactor(int stepIndex) {
  // Turns 2R - 3 back into rows: step 9 gives 6 rows and pays 2, step 19 gives 11 rows and pays 3.
  // Steps too low for a tower count as one row.
  const int rows = std::max((stepIndex + 3) / 2, 1);
  return 1 + (rows - 1) / 5;
}

std::string FactorText(int factor) {
  char text[16];
  std::snprintf(text, sizeof text, "x%d", factor);
  return text;
}

std::string StepLabel(int stepIndex) {
  // Towers top out on odd steps only, so even ones carry no label.
  if (stepIndex < 1 || stepIndex % 2 == 0) return "";
  const int rows = (stepIndex + 3) / 2;
  // Two rows is the lowest tower and gets "x1" although the factor does not change there;
  // otherwise only rows 6, 11, 16 and so on pass.
  if (rows != 2 && (rows - 1) % 5 != 0) return "";
  return FactorText(StepFactor(stepIndex));
}

void DressStep(StairObj& step, int stepIndex, StepState state, float now) {
  MeshRenderer* r = step.GetComponent<MeshRenderer>();
  if (r == nullptr) return;
  const glm::vec3 hue = Hue(static_cast<float>(stepIndex) / 56.0f);
  // Every state sets both colour and emission, so a step can change state without keeping the glow
  // of the last one.
  switch (state) {
    case StepState::Reached:
      r->color = glm::vec4(1.0f, 0.92f, 0.55f, 1.0f);
      // The glow swings between 0.35 and 0.85.
      r->emission = 0.6f + 0.25f * std::sin(now * 9.0f);
      break;
    case StepState::Beyond:
      r->color = glm::vec4(glm::mix(hue, glm::vec3(0.78f, 0.79f, 0.84f), 0.75f), 1.0f);
      r->emission = 0.0f;
      break;
    case StepState::Plain:
      r->color = glm::vec4(hue, 1.0f);
      r->emission = 0.0f;
      break;
  }
}

void ClearFinishArch(World& world, float t01) {
  (void)world;
  const StairController* stairs = StairController::Instance.get();
  if (stairs == nullptr) return;
  const Transform* parent = stairs->transform();
  for (Transform* child : parent->children()) {
    GameObject* arch = child->gameObject();
    if (arch->name != "Arch" || !LooksOnly(*arch)) continue;
    const float k = std::clamp(t01, 0.0f, 1.0f);
    glm::vec3 p = child->localPosition();
    // Falls with the square of time: 1.5 down at the halfway point, 6 at the end.
    p.y = -6.0f * k * k;
    child->SetLocalPosition(p);
  }
}

// The order of the tests settles overlaps: a killer that has both a hammer and a mover above it
// counts as a hammer. Wall is what remains when nothing else fits.
HazardKind KindOf(const KillerTriggerObj& k) {
  const GameObject* go = k.gameObject();
  if (go->GetComponent<DisableObject>() != nullptr) return HazardKind::Door;
  if (go->GetComponentInParent<AutoHammer>() != nullptr) return HazardKind::Hammer;
  if (go->GetComponentInParent<MovingObject>() != nullptr) return HazardKind::Mover;
  return HazardKind::Wall;
}

void DressHazard(KillerTriggerObj& k, HazardKind kind) {
  MeshRenderer* r = k.GetComponent<MeshRenderer>();
  if (r == nullptr) return;
  switch (kind) {
    case HazardKind::Wall:
      r->color = glm::vec4(0.3f, 0.31f, 0.36f, 1.0f);
      break;
    case HazardKind::Door:
      r->color = glm::vec4(0.82f, 0.1f, 0.12f, 1.0f);
      break;
    case HazardKind::Hammer:
      r->color = glm::vec4(0.36f, 0.37f, 0.42f, 1.0f);
      break;
    case HazardKind::Mover:
      r->color = glm::vec4(0.78f, 0.12f, 0.14f, 1.0f);
      break;
  }
  r->castShadow = true;
}

}  // namespace tov::StageDressing
