/*
 * Keeps a level's stored template asleep, hands out play copies of it, and records the end of a
 * run. Attach takes the template on first use, then instantiates it under the root and points
 * content, dynamicContent and staticContent at the newest copy; MakeClone puts aside sleeping
 * spares of what Attach made. Finish and Lose share isFinished, so whichever comes first settles
 * the run and the other returns at once.
 */
#include "game/levelflow/level_map.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/foundation/my_debug.h"

namespace tov {
namespace {

// A copy of `original` under `parent` that stays inactive: it is made under
// an inactive holder, so nothing in it wakes, then moved to its place.
GameObject* InactiveCopy(GameObject* original, Transform* parent) {
  World& world = World::Current();
  GameObject* holder = world.CreateGameObject("(copy holder)", parent);
  holder->SetActive(false);
  GameObject* copy = world.Instantiate(original, holder->transform());
  // Switched off on its own account before the move: once out of the holder, only its own flag
  // keeps it asleep under an active parent.
  copy->SetActive(false);
  copy->transform()->SetParent(parent, false);
  world.Destroy(holder);
  return copy;
}

}  // namespace

void LevelMap::Init() {
  isInit = true;
}

void LevelMap::Check() {
  if (!isFinished) Finish();
}

void LevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  if (AudioSource* ambience = ambienceSource.get()) ambience->Stop();
}

void LevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  if (AudioSource* ambience = ambienceSource.get()) ambience->Stop();
}

void LevelMap::SetUp(int lv) {
  MyDebug::Log([&] { return "SETUP" + gameObject()->name; }, gameObject());
  level = lv;
  gameObject()->SetActive(true);
}

void LevelMap::Show() {
  gameObject()->SetActive(true);
}

void LevelMap::Active() {
  gameObject()->SetActive(true);
}

void LevelMap::Deactive() {
  gameObject()->SetActive(false);
  MyDebug::Log("DeactiveLEvel", gameObject());
}

bool LevelMap::TakeTemplate() {
  Transform* root = transform();
  if (root->children().empty()) {
    Log::Error("level map '" + gameObject()->name + "' has no template (the root has no child)",
               gameObject()->name);
    return false;
  }
  GameObject* temp = root->GetChild(0)->gameObject();
  tempMap.Reset(temp);
  temp->SetActive(false);
  // A template without a "Dynamic" child still counts as taken; dynamicObj is then left as it was.
  if (Transform* dynamic = temp->transform()->Find("Dynamic")) {
    dynamicObj.Reset(dynamic->gameObject());
    dynamicObj->SetActive(false);
  }
  return true;
}

void LevelMap::Attach(GameObject* ignored) {
  (void)ignored;
  // The template is taken once and then reused. If the root has no child, content and isAttached
  // stay unchanged.
  if (!tempMap && !TakeTemplate()) return;
  GameObject* copy = World::Current().Instantiate(tempMap.get(), transform());
  // Kept off while its parts are looked up and switched, so the copy wakes as a whole at the end.
  copy->SetActive(false);
  copy->name = "map" + std::to_string(t);
  content.Reset(copy);
  const auto& parts = copy->transform()->children();
  dynamicContent.Reset(parts.size() > 0 ? parts[0]->gameObject() : nullptr);
  staticContent.Reset(parts.size() > 1 ? parts[1]->gameObject() : nullptr);
  // TakeTemplate switched the template's "Dynamic" child off and the copy inherits that, so it is
  // turned on here, before the copy itself wakes.
  if (GameObject* dynamic = dynamicContent.get()) dynamic->SetActive(true);
  ++t;
  copy->SetActive(true);
  isAttached = true;
}

void LevelMap::MakeClone() {
  World& world = World::Current();
  // Earlier spares are destroyed first, so repeated calls leave at most one of each. With nothing
  // attached, both references end up empty.
  if (GameObject* old = cloneMap.get()) world.Destroy(old);
  if (GameObject* old = cloneDynamicObj.get()) world.Destroy(old);
  cloneMap.Reset();
  cloneDynamicObj.Reset();
  if (GameObject* c = content.get()) cloneMap.Reset(InactiveCopy(c, transform()));
  if (GameObject* d = dynamicContent.get()) cloneDynamicObj.Reset(InactiveCopy(d, transform()));
}

void LevelMap::Reflect(TypeBuilder<LevelMap>& t) {
  t.Field("level", &LevelMap::level)
      .Field("idMap", &LevelMap::idMap)
      .Field("tempMap", &LevelMap::tempMap)
      .Field("next", &LevelMap::next)
      .Field("ambienceSource", &LevelMap::ambienceSource)
      .Field("hintStr", &LevelMap::hintStr)
      .Field("finishStr", &LevelMap::finishStr)
      .Field("isWater", &LevelMap::isWater)
      .Method("Finish", &LevelMap::Finish)
      .Method("Lose", &LevelMap::Lose)
      .Method("Check", &LevelMap::Check)
      .Method("Show", &LevelMap::Show)
      .Method("Active", &LevelMap::Active)
      .Method("Deactive", &LevelMap::Deactive)
      .Method("MakeClone", &LevelMap::MakeClone)
      .Method("ResetPlaySFX", &LevelMap::ResetPlaySFX);
}

TOV_REGISTER_COMPONENT(LevelMap)

}  // namespace tov
