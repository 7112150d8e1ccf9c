#pragma once
#include <glm/glm.hpp>

#include "engine/anim/baked_animation.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collision.h"
#include "game/run/character.h"

namespace tov {

class AnimEnemyEventComponent;
class EnemyPoint;

// One enemy of a group: charges at the nearest member, takes one member with
// it on collision, and dies from bullets per its hp.
class EnemyCharacter : public Character {
 public:
  static constexpr int kClipAttack = 1;
  static constexpr int kClipIdle = 3;
  static constexpr int kClipRun = 4;
  static constexpr float kHideBeyondZ = 24.0f;

  int hp = 1;
  Ref<AnimEnemyEventComponent> animEvent;
  bool _isMoving = false;
  Ref<BakedAnimation> anim;
  Ref<ParticleSystem> hitPar;
  glm::vec3 dir{0.0f};
  bool isInit = false;

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

  void SetUp() override;
  void Idle() override;
  void Move() override;
  void Attack() override;
  void Check() override;
  void DeadByGun(glm::vec3 pos) override;
  using Character::Dead;
  using Character::Hurt;
  void Dead() override;
  void Hurt() override { Dead(); }
  void OnHit() override { Hurt(); }
  void Disappear() override;

  EnemyPoint* group() const;

  static void Reflect(TypeBuilder<EnemyCharacter>& t);

 private:
  Routine Charge();
  float CatchUpStep() const;
  Routine DisappearRoutine();
};

// The nearest living crowd member to a point (strictly nearer wins, so the
// earlier member in the crowd list keeps a tie); null when the crowd is empty.
class PlayerCharacter;
PlayerCharacter* NearestMember(const glm::vec3& from);

}  // namespace tov
