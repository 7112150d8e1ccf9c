/*
 * Starts and ends the fight between one enemy group and the crowd. The first member's touch
 * engages the crowd, then has every enemy look for a target. Each death calls back into
 * RemoveEnemy() and EndFightIfCleared(), which works on the crowd's waiting list and not on
 * listEnemy.
 */
#include "game/run/enemy_point.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/run/enemy_character.h"
#include "game/run/player_controller.h"

namespace tov {

void EnemyPoint::Start() {
  // Works on a copy, since an enemy that dies during the loop erases itself from listEnemy and
  // would invalidate the iteration.
  std::vector<Ref<Character>> enemies = listEnemy;
  for (auto& e : enemies)
    if (e) e->SetUp();
}

BakedAnimation* EnemyPoint::GetPro() {
  // The first enemy is remembered in go, so the prototype stays the same after that enemy leaves
  // the list.
  if (!go) {
    if (listEnemy.empty() || !listEnemy.front()) return nullptr;
    go.Reset(listEnemy.front()->gameObject()->GetComponentInChildren<EnemyCharacter>(true));
  }
  EnemyCharacter* first = go.get();
  return first ? first->anim.get() : nullptr;
}

void EnemyPoint::OnAttack() {
  std::vector<Ref<Character>> enemies = listEnemy;
  for (auto& e : enemies)
    if (e) e->Check();
}

void EnemyPoint::OnTriggerEnter(Collider* other) {
  if (isAttack || !other || !other->CompareTag("Character")) return;
  // The crowd is engaged before the enemies, and the final test does nothing unless the crowd is
  // marked as attacking.
  if (PlayerController* crowd = PlayerController::Instance.get()) crowd->OnAttack(this, isBoss);
  isAttack = true;
  OnAttack();
  // Every enemy of the group may already be dead (stray bullets, hazards):
  // such a fight is over as soon as it starts.
  EndFightIfCleared();
}

void EnemyPoint::EndFightIfCleared() {
  PlayerController* crowd = PlayerController::Instance.get();
  if (!crowd || !crowd->_isAttacking) return;
  std::erase_if(crowd->listWaitingEnemies, [](const Ref<Character>& r) {
    const Character* c = r.get();
    return !c || c->_isDead;
  });
  // With no members left the fight is not ended here, so a crowd that died with the last enemy
  // gets no OnEndAttack() call.
  if (crowd->listWaitingEnemies.empty() && !crowd->listCharacters.empty()) crowd->OnEndAttack(true);
}

void EnemyPoint::RemoveEnemy(Character* c) {
  auto it = std::find_if(listEnemy.begin(), listEnemy.end(),
                         [c](const Ref<Character>& r) { return r.get() == c; });
  // An enemy not on the list, such as one already removed, changes nothing.
  if (it != listEnemy.end()) listEnemy.erase(it);
}

void EnemyPoint::Reflect(TypeBuilder<EnemyPoint>& t) {
  t.Field("listEnemy", &EnemyPoint::listEnemy)
      .Field("isEnd", &EnemyPoint::isEnd)
      .Field("isBoss", &EnemyPoint::isBoss)
      .Method("OnAttack", &EnemyPoint::OnAttack);
}

TOV_REGISTER_COMPONENT(EnemyPoint)

}  // namespace tov
