#pragma once
#include <vector>

#include "engine/anim/baked_animation.h"
#include "engine/core/field_codec.h"
#include "game/run/character.h"

namespace tov {

class EnemyCharacter;

// One enemy group waiting on the track. The first crowd member to touch its
// trigger starts the fight (once). Every enemy is a direct child of the
// group's object and removes itself from listEnemy when it dies.
class EnemyPoint : public Component {
 public:
  std::vector<Ref<Character>> listEnemy;
  bool isAttack = false;   // engaged already
  bool isEnd = false;      // the level's last group: clearing it wins
  bool isBoss = false;     // holds the boss: the crowd stands to fight
  Ref<EnemyCharacter> go;  // first enemy, whose model is the shared prototype

  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  BakedAnimation* GetPro();
  void OnAttack();
  void RemoveEnemy(Character* c);

  static void Reflect(TypeBuilder<EnemyPoint>& t);
};

}  // namespace tov
