#pragma once
#include "engine/core/field_codec.h"
#include "game/run/character.h"

namespace tov {

// On an enemy's (or the boss's) model: receives its animation events and
// hides the enemy while it is far ahead at level start.
class AnimEnemyEventComponent : public Component {
 public:
  Ref<Character> enemyCharacter;
  Ref<GameObject> skinObj;            // the visible model
  Ref<GameObject> enemyIntancingObj;  // a separate instanced model, may be empty
  bool isNear = false;                // never hide this enemy

  void OnEnable() override;

  void Hide();
  void Show() {}
  void DealingDmg();
  void HideTrigger();
  void EndAttack();
  void Disappear();

  static void Reflect(TypeBuilder<AnimEnemyEventComponent>& t);

 private:
  Routine RestartModelAnimation();
};

}  // namespace tov
