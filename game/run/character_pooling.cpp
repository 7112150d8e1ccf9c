/*
 * Makes spare members and bullets from templates and hands them out from the end of two vectors
 * used as stacks. SetUp() fills both once; a getter pops until it meets an object that still
 * exists and otherwise makes a new one, and the two return methods push objects back. Neither the
 * getters nor the return methods change whether a spare is active, so that is up to their callers.
 */
#include "game/run/character_pooling.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {

PlayerCharacter* CharacterPooling::MakeCharacter() {
  GameObject* temp = characterTemp.get();
  if (!temp) {
    Log::Error("CharacterPooling has no characterTemp to make members from", gameObject()->name);
    return nullptr;
  }
  GameObject* copy = World::Current().Instantiate(temp, trans.get());
  // The count also covers members made later on demand, so names stay distinct: after ten at
  // set-up, the next is "Player11".
  ++playerCount;
  copy->SetActive(false);
  copy->name = "Player" + std::to_string(playerCount);
  PlayerCharacter* c = copy->GetComponent<PlayerCharacter>();
  if (!c)
    Log::Error("characterTemp '" + temp->name + "' has no PlayerCharacter", gameObject()->name);
  return c;
}

Bullet* CharacterPooling::MakeBullet() {
  GameObject* temp = bulletTemp.get();
  if (!temp) {
    Log::Error("CharacterPooling has no bulletTemp to make bullets from", gameObject()->name);
    return nullptr;
  }
  GameObject* copy = World::Current().Instantiate(temp, listBulletTrans.get());
  ++bulletCount;
  copy->name = "Bullet" + std::to_string(bulletCount);
  Bullet* b = copy->GetComponent<Bullet>();
  if (!b) Log::Error("bulletTemp '" + temp->name + "' has no Bullet", gameObject()->name);
  return b;
}

void CharacterPooling::SetUp() {
  // A second call would clear the spare members and make another full batch of both kinds.
  if (isInit) return;
  isInit = true;
  listChars.clear();
  for (int i = 0; i < num; ++i)
    if (PlayerCharacter* c = MakeCharacter()) listChars.emplace_back(c);
  if (!listChars.empty()) {
    // Every spare member, the last one included, is given the last one's animation as the shared
    // one.
    BakedAnimation* shared = listChars.back()->anim.get();
    for (auto& c : listChars) c->SetProperties(shared);
  }
  // Only the member stack was cleared above: bullets already assigned to listBullets stay below
  // the new ones and are handed out last.
  for (int i = 0; i < num; ++i) {
    if (Bullet* b = MakeBullet()) {
      b->gameObject()->SetActive(false);
      listBullets.emplace_back(b);
    }
  }
}

PlayerCharacter* CharacterPooling::GetCharacter() {
  // Spares destroyed while they waited are dropped here instead of being handed out.
  while (!listChars.empty()) {
    Ref<PlayerCharacter> c = listChars.back();
    listChars.pop_back();
    if (c) return c.get();
  }
  // Still null when the template is unset or has no PlayerCharacter, so callers must check the
  // result.
  return MakeCharacter();
}

Bullet* CharacterPooling::GetBullet() {
  while (!listBullets.empty()) {
    Ref<Bullet> b = listBullets.back();
    listBullets.pop_back();
    if (b) return b.get();
  }
  return MakeBullet();
}

// No check for duplicates: a member returned twice would be handed out to two users.
void CharacterPooling::GetBack(PlayerCharacter* c) {
  if (c) listChars.emplace_back(c);
}

void CharacterPooling::GetBulletBack(Bullet* b) {
  if (b) listBullets.emplace_back(b);
}

void CharacterPooling::ActiveBloodEffect(glm::vec3 pos, bool isEnemy) {
  const size_t index = isEnemy ? 1 : 0;
  if (index >= FX_blood.size() || !FX_blood[index]) return;
  FX_blood[index]->Play(pos);
}

void CharacterPooling::Reflect(TypeBuilder<CharacterPooling>& t) {
  t.Field("trans", &CharacterPooling::trans)
      .Field("listBulletTrans", &CharacterPooling::listBulletTrans)
      .Field("listBullets", &CharacterPooling::listBullets)
      .Field("FX_blood", &CharacterPooling::FX_blood)
      .Field("characterTemp", &CharacterPooling::characterTemp)
      .Field("bulletTemp", &CharacterPooling::bulletTemp)
      .Field("num", &CharacterPooling::num);
}

TOV_REGISTER_COMPONENT(CharacterPooling)

}  // namespace tov
