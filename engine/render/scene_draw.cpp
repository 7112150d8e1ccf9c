/*
 * Turns scene components and requests from looks into flat lists of meshes, blob shadows and text
 * labels in world space. Each Add function appends a plain record and copies what it needs, so the
 * records hold no pointers to components. A mesh renderer takes the longest path: it finds its
 * animation, appends the mesh, may fall back to an animator's state name, then adds its shadow.
 * Clear must run before a new walk, since the Add functions only append.
 */
#include "engine/render/scene_draw.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/baked_animation.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_footprint.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"

namespace tov {
namespace {

// Raster size of scene labels: big enough for a gate number filling a
// good part of a phone screen.
constexpr float kLabelPixels = 96.0f;
// Scene units per point of a UI Text's fontSize when it stands in the scene.
constexpr float kWorldTextUnitsPerPoint = 1.0f / 20.0f;

bool IsFigure(render::MeshKind k) {
  return k == render::MeshKind::Hero || k == render::MeshKind::Enemy || k == render::MeshKind::Boss;
}

// Longer of the model's x and z axes: a scale of (2, 5, 3) gives 3, so height does not widen a
// shadow.
float HorizontalScale(const glm::mat4& m) {
  return std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2])));
}

glm::quat WorldRotation(const Transform& t) {
  return glm::normalize(t.rotation());
}

}  // namespace

void SceneDraw::Clear() {
  meshes.clear();
  shadows.clear();
  labels.clear();
  // Claims are raw pointers meant for one walk; kept longer, one could match a new Text at the
  // same address.
  claimedTexts_.clear();
}

const BakedAnimation* SceneDraw::AnimationFor(const GameObject& go) {
  if (const auto* a = go.GetComponent<BakedAnimation>()) return a;
  if (const auto* a = go.GetComponentInParent<BakedAnimation>()) return a;
  return go.GetComponentInChildren<BakedAnimation>(false);
}

const Animator* SceneDraw::AnimatorFor(const GameObject& go) {
  return go.GetComponentInParent<Animator>();
}

void SceneDraw::ApplyAnimator(render::MeshInstance& m, const Animator& animator) {
  const AnimatorStateInfo state = animator.GetCurrentState();
  // An empty state name leaves the instance as AddMesh made it, as does a name that contains none
  // of the words below.
  if (state.name.empty()) return;
  struct Match {
    const char* word;
    render::Motion motion;
  };
  // The order decides: the first word found wins, so a state named RunAttack gives Attack, not
  // Run. The search is case-sensitive.
  static constexpr Match kMatches[] = {
      {"Dead", render::Motion::Dead},     {"Die", render::Motion::Dead},
      {"Attack", render::Motion::Attack}, {"Shoot", render::Motion::Shoot},
      {"Run", render::Motion::Run},       {"Idle", render::Motion::Idle}};
  for (const Match& match : kMatches) {
    if (state.name.find(match.word) == std::string::npos) continue;
    m.motion = match.motion;
    // Progress times length gives seconds: 0.5 of a 2 second state is 1.
    m.clipTime = state.normalizedTime * state.length;
    return;
  }
}

// The returned reference points into meshes, so it holds only until the next mesh is added.
render::MeshInstance& SceneDraw::AddMesh(render::MeshKind kind, const glm::mat4& model,
                                         const glm::vec4& color, int layer,
                                         const BakedAnimation* anim, float timeOffset) {
  render::MeshInstance& m = meshes.emplace_back();
  m.mesh = render::ToMeshId(kind);
  m.model = model;
  m.color = color;
  m.layer = layer;
  if (anim != nullptr && IsFigure(kind) && anim->currentClip() >= 0) {
    const int clip = anim->currentClip();
    m.clip = clip;
    m.clipTime = anim->playedTime();
    const auto& clips = anim->clips();
    // Only looping clips are shifted: a one-shot (attack, death) must start
    // at its beginning.
    if (clip < static_cast<int>(clips.size()) && clips[static_cast<size_t>(clip)].loop)
      m.clipTime += timeOffset;
  }
  return m;
}

void SceneDraw::AddShadow(const glm::vec3& ground, float radius, float opacity, int layer) {
  // The negated comparisons reject NaN as well as zero and negative values.
  if (!(radius > 0.0f) || !(opacity > 0.0f)) return;
  render::BlobShadow& s = shadows.emplace_back();
  s.position = ground;
  s.radius = radius;
  s.opacity = std::min(opacity, 1.0f);
  s.layer = layer;
}

void SceneDraw::AddShadowUnder(render::MeshKind kind, const glm::mat4& model, int layer,
                               float radius, float opacity) {
  const render::MeshFootprint f = render::FootprintOf(kind);
  // The footprint's bottom goes through the whole model matrix, so the shadow sits at the mesh's
  // base even when its origin is higher up.
  const glm::vec3 ground = glm::vec3(model * glm::vec4(0.0f, f.bottom, 0.0f, 1.0f));
  // A radius given by the caller is used as it is, without the model's scale.
  AddShadow(ground, radius > 0.0f ? radius : f.radius * HorizontalScale(model), opacity, layer);
}

void SceneDraw::AddMeshRenderer(const MeshRenderer& r) {
  const GameObject& go = *r.gameObject();
  const glm::mat4 model = r.ModelMatrix();
  const BakedAnimation* anim = IsFigure(r.mesh) ? AnimationFor(go) : nullptr;
  render::MeshInstance& m =
      AddMesh(r.mesh, model, r.color, go.layer(), anim, r.EffectiveTimeOffset());
  // The animator is only a fallback: a BakedAnimation that was found wins even when it has no
  // current clip.
  if (anim == nullptr && IsFigure(r.mesh))
    if (const Animator* animator = AnimatorFor(go)) ApplyAnimator(m, *animator);
  m.emission = std::clamp(r.emission, 0.0f, 1.0f);
  m.outline = IsFigure(r.mesh);
  if (r.castShadow) AddShadowUnder(r.mesh, model, go.layer(), r.shadowRadius);
}

void SceneDraw::AddTextMesh(const TextMesh& t) {
  if (t.text.empty()) return;
  const Transform& tr = *t.transform();
  render::TextLabel& l = labels.emplace_back();
  l.position = tr.TransformPoint(t.offset);
  l.text = t.text;
  l.height = t.height * std::abs(tr.lossyScale().y);
  l.pixelSize = kLabelPixels;
  l.color = t.color;
  l.outlineColor = t.outlineColor;
  // The share of the letter size becomes raster pixels: 0.1 gives 9.6, and the clamp caps it at
  // 19.2.
  l.outlineWidth = std::clamp(t.outlineWidth, 0.0f, 0.2f) * kLabelPixels;
  l.billboard = t.billboard;
  l.rotation = WorldRotation(tr);
  l.layer = t.gameObject()->layer();
}

void SceneDraw::AddWorldText(const Text& t, const glm::vec4& color) {
  if (t.text.empty()) return;
  const Transform& tr = *t.transform();
  render::TextLabel& l = labels.emplace_back();
  l.position = tr.position();
  l.text = t.text;
  // A fontSize of 20 at scale 1 stands one scene unit tall; abs keeps a mirrored object's height
  // positive.
  l.height = t.fontSize * kWorldTextUnitsPerPoint * std::abs(tr.lossyScale().y);
  l.pixelSize = kLabelPixels;
  glm::vec4 c = color.a >= 0.0f ? color : t.drawColour();
  l.color = c;
  // Dark rim of the label's own hue so it reads on any background.
  l.outlineColor = glm::vec4(glm::vec3(c) * 0.35f, c.a);
  l.outlineWidth = 0.06f * kLabelPixels;
  l.rotation = WorldRotation(tr);
  l.layer = t.gameObject()->layer();
}

}  // namespace tov
