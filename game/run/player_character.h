#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/baked_animation.h"
#include "engine/physics/collider.h"
#include "game/foundation/game_event.h"
#include "game/run/attachment_sample.h"
#include "game/run/character.h"
#include "game/run/gun_aniamtion.h"
#include "game/run/target_snapshot.h"

namespace tov {

// One armed hero of the crowd: runs, idles, aims at the nearest enemy in
// range, shoots on a fixed rhythm and dies.
class PlayerCharacter : public Character {
 public:
  // Baked clips of the member model.
  static constexpr int kClipRun = 0;
  static constexpr int kClipShoot = 1;
  static constexpr int kClipIdle = 2;

  bool isInit = false;
  Ref<Collider> characterCol;         // body collider, tagged "Character"
  Ref<Collider> characterBlockerCol;  // must not collide with characterCol
  Ref<BakedAnimation> anim;
  Ref<GunAniamtion> gunAni;
  Ref<AttachmentSample> attachScript;
  bool _isAttack = false;      // the shooting routine is running
  glm::vec3 currentPos{0.0f};  // grid target written by the crowd layout

  // Raised by every member death right after the member has left the crowd
  // (the simulator's event log counts the crowd there).
  static inline GameEventOf<PlayerCharacter&> OnMemberDead;

  void Start() override;
  // While the shooting routine runs, the member turns to face its target
  // every frame (a per-frame hook rather than a second routine per member).
  void Update() override;

  void SetUp() override {}
  void Idle() override;
  void IdleAim() override;
  void Move() override;
  void Attack() override;
  void OnAttack(Character* other) override;
  using Character::Dead;
  using Character::Hurt;
  void Dead() override;
  void Hurt() override { Dead(); }

  void OnEndAttack();
  void Checking();
  void Checking(const TargetSnapshot& snapshot);
  void SetProperties(BakedAnimation* main);
  void DoAttach();
  void High();

  static void Reflect(TypeBuilder<PlayerCharacter>& t);

 private:
  Routine Shooting();
  Routine AttachLater();
  Routine HighRoutine();
  void FaceTarget();
};

}  // namespace tov
