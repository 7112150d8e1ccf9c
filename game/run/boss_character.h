#pragma once
#include <glm/glm.hpp>

#include "engine/particles/particle_system.h"
#include "game/run/boss_hp_bar.h"
#include "game/run/boss_skin.h"
#include "game/run/character.h"

namespace tov {

class AnimEnemyEventComponent;
class EnemyBossTrigger;
class EnemyPoint;
class EnemyTrigger;

// The large enemy guarding boss levels: charges, stops to strike everything
// in its reach when the strike's animation event lands, and has a health bar.
class BossCharacter : public Character {
 public:
  static constexpr float kHideBeyondZ = 24.0f;

  int hp = 1;
  Ref<AnimEnemyEventComponent> animEvent;
  Ref<BossSkin> skin;
  Ref<BossHPBar> bossBar;
  Ref<ParticleSystem> hitPar;
  Ref<EnemyTrigger> eTrigger;
  Ref<EnemyBossTrigger> eBossTrigger;
  bool _isMoving = false;
  bool _isAttacking = false;
  glm::vec3 dir{0.0f};
  bool isInit = false;

  void Start() override;
  void FixedUpdate() override;

  void SetUp() override;
  void Idle() override;
  void Move() override;
  void Attack() override;
  void EndAttacking() override;
  void DeadlingDmg() override;
  void Check() override;
  void DeadByGun(glm::vec3 pos) override;
  using Character::Dead;
  using Character::Hurt;
  void Dead() override;
  void Hurt() override { Dead(); }
  void OnHit() override { Hurt(); }

  EnemyPoint* group() const;

  static void Reflect(TypeBuilder<BossCharacter>& t);

 private:
  Routine Charge();
  void RearmTriggers();
};

}  // namespace tov
