/*
 * Registers an extra draw for PlayerCharacter that adds a dark box as the carried rifle. It draws
 * nothing for a dead member, a hidden figure or one playing the shooting clip.
 */
#include "frontend/crowd_looks.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/baked_animation.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_renderer.h"
#include "game/run/player_character.h"

namespace tov {
namespace {

constexpr glm::vec4 kGunMetal{0.13f, 0.14f, 0.17f, 1.0f};

void CarriedRifle(PlayerCharacter& c, SceneDraw& d) {
  if (c._isDead) return;
  const BakedAnimation* anim = c.anim.get();
  if (anim == nullptr || !anim->gameObject()->activeInHierarchy()) return;
  if (anim->currentClip() == PlayerCharacter::kClipShoot) return;
  const MeshRenderer* body = anim->GetComponent<MeshRenderer>();
  if (body == nullptr || !body->isActiveAndEnabled()) return;
  // In the figure's own frame (1 tall, facing +z): from the left hip to
  // above the right shoulder.
  glm::mat4 m = body->ModelMatrix();
  // The calls apply to the cube in reverse: it is scaled to a thin bar, tilted 38 degrees so that
  // its upper end leans towards +x, then moved to the chest.
  m = glm::translate(m, glm::vec3(0.07f, 0.68f, 0.02f));
  m = glm::rotate(m, glm::radians(-38.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  m = glm::scale(m, glm::vec3(0.06f, 0.55f, 0.08f));
  d.AddMesh(render::MeshKind::Cube, m, kGunMetal, anim->gameObject()->layer());
}

}  // namespace

void AddCrowdLooks(SceneRenderer& renderer) {
  renderer.SetLook<PlayerCharacter>(CarriedRifle, false);
}

}  // namespace tov
