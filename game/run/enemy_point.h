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

  // Ends the crowd's fight once no engaged enemy is left alive, as long as
  // the crowd has members; outside a fight it does nothing. Entries of
  // enemies that are gone without leaving the waiting list are dropped
  // first, so they cannot hold the crowd in fight mode.
  static void EndFightIfCleared();

  static void Reflect(TypeBuilder<EnemyPoint>& t);
};

}  // namespace tov
