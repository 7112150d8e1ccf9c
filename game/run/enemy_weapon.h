#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "game/run/character.h"

namespace tov {

// A trigger on an enemy's weapon: a living carrier kills the living member it touches.
class EnemyWeapon : public Component {
 public:
  Ref<Character> ePar;
  std::vector<Ref<GameObject>> meshGameObj;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<EnemyWeapon>& t) {
    t.Field("ePar", &EnemyWeapon::ePar).Field("meshGameObj", &EnemyWeapon::meshGameObj);
  }
};

}  // namespace tov
