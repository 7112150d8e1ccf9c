#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/field_codec.h"
#include "game/foundation/singleton_abstract.h"
#include "game/run/bullet.h"
#include "game/run/object_auto_hide.h"
#include "game/run/player_character.h"

namespace tov {

// Stacks of spare crowd members and bullets made ahead of time, and the two
// blood effects. An empty stack never fails: a new object is copied from
// the template.
class CharacterPooling : public SingletonAbstract<CharacterPooling> {
 public:
  TransformRef trans;                           // parent of spare and new members
  TransformRef listBulletTrans;                 // parent of spare and new bullets
  std::vector<Ref<PlayerCharacter>> listChars;  // last handed out first
  std::vector<Ref<Bullet>> listBullets;
  std::vector<Ref<ObjectAutoHide>> FX_blood;  // 0: crowd members, 1: enemies
  Ref<GameObject> characterTemp;
  Ref<GameObject> bulletTemp;
  int num = 10;
  bool isInit = false;
  int playerCount = 0;
  int bulletCount = 0;

  void LateStart() override {}

  void SetUp();
  PlayerCharacter* GetCharacter();
  Bullet* GetBullet();
  void GetBack(PlayerCharacter* c);
  void GetBulletBack(Bullet* b);
  void ActiveBloodEffect(glm::vec3 pos, bool isEnemy);

  static void Reflect(TypeBuilder<CharacterPooling>& t);

 protected:
  void LateAwake() override { SetUp(); }

 private:
  PlayerCharacter* MakeCharacter();
  Bullet* MakeBullet();
};

}  // namespace tov
