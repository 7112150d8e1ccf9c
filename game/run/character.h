#pragma once
#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"
#include "engine/physics/rigidbody.h"
#include "game/run/death_cause.h"

namespace tov {

// Common base of every fighting unit: crowd members, enemies and the boss.
// `_isDead` is the one dead/alive flag, set by the unit's death and never
// reset within a level. The base operations do nothing.
//
// `Dead(cause)` and `Hurt(cause)` are the same deaths with what caused them
// written down first (`deathCause`); only the run's records read it. Units
// that override `Dead()` or `Hurt()` bring these in with `using`.
class Character : public Component {
 public:
  TransformRef trans;
  Ref<Rigidbody> rb;
  Ref<Animator> ani;
  bool _isDead = false;
  Ref<Character> currentCharacter;              // the current target
  DeathCause deathCause = DeathCause::unknown;  // told when it died

  virtual void SetUp() {}
  virtual void Idle() {}
  virtual void IdleAim() {}
  virtual void Move() {}
  virtual void Attack() {}
  virtual void OnAttack(Character* other) { (void)other; }
  virtual void Dead() {}
  void Dead(DeathCause cause) {
    NoteDeathCause(cause);
    Dead();
  }
  virtual void Disappear() {}
  virtual void OnHit() {}
  virtual void Hurt() {}
  void Hurt(DeathCause cause) {
    NoteDeathCause(cause);
    Hurt();
  }
  virtual void EndAttacking() {}
  virtual void Check() {}
  virtual void DeadByGun(glm::vec3 pos) { (void)pos; }
  virtual void DeadlingDmg() {}

  static void Reflect(TypeBuilder<Character>& t) {
    t.Field("trans", &Character::trans)
        .Field("rb", &Character::rb)
        .Field("ani", &Character::ani)
        .Field("_isDead", &Character::_isDead);
  }

 private:
  void NoteDeathCause(DeathCause cause) {
    if (!_isDead) deathCause = cause;
  }
};

// True for a character that exists and is not dead (a destroyed one counts as dead).
inline bool IsLiving(const Character* c) {
  return c && !c->_isDead;
}

// A charging enemy or boss turns to face its target and keeps the direction
// of its charge; nothing changes while they stand on the same spot.
void TurnTowards(Transform* self, const Character& target, glm::vec3& dir);

}  // namespace tov
