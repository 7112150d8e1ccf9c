#pragma once
#include <glm/glm.hpp>
#include <unordered_set>
#include <vector>

#include "engine/render/render_frame.h"

namespace tov {

class Animator;
class BakedAnimation;
class GameObject;
class MeshRenderer;
class Text;
class TextMesh;

// What one walk of the scene collects before it is split into camera
// frames. Default looks (SceneRenderer::SetLook) add to it through the
// helpers below.
class SceneDraw {
 public:
  std::vector<render::MeshInstance> meshes;
  std::vector<render::BlobShadow> shadows;
  std::vector<render::TextLabel> labels;

  void Clear();

  // A built-in mesh on `layer`; figures (Hero, Enemy, Boss) take clip and
  // time from `anim` (none: they stand still). timeOffset shifts looping clips.
  render::MeshInstance& AddMesh(render::MeshKind kind, const glm::mat4& model,
                                const glm::vec4& color, int layer,
                                const BakedAnimation* anim = nullptr, float timeOffset = 0.0f);
  // The blob shadow under a mesh placed with `model` (footprint of the kind
  // times the model's horizontal scale, unless radius > 0).
  void AddShadowUnder(render::MeshKind kind, const glm::mat4& model, int layer, float radius = 0.0f,
                      float opacity = 0.35f);
  void AddShadow(const glm::vec3& ground, float radius, float opacity, int layer);

  void AddMeshRenderer(const MeshRenderer& r);
  void AddTextMesh(const TextMesh& t);
  // A UI Text outside any canvas, drawn as a label facing its object's -z.
  // A colour with alpha < 0 keeps the Text's own colour.
  void AddWorldText(const Text& t, const glm::vec4& color = glm::vec4(-1.0f));

  // Texts a look has drawn itself; the walk skips them afterwards.
  void ClaimText(const Text* t) { claimedTexts_.insert(t); }
  bool IsClaimed(const Text* t) const { return claimedTexts_.count(t) != 0; }

  // The model whose clip a figure on `go` plays: on the object, else the
  // nearest parent with one, else the first child with one.
  static const BakedAnimation* AnimationFor(const GameObject& go);
  // Figures without a baked model may follow an Animator (on the object or
  // a parent) instead: its state name picks the motion ("Run", "Attack",
  // "Idle", "Shoot", "Dead"/"Die", matched anywhere in the name).
  static void ApplyAnimator(render::MeshInstance& m, const Animator& animator);
  static const Animator* AnimatorFor(const GameObject& go);

 private:
  std::unordered_set<const Text*> claimedTexts_;
};

}  // namespace tov
