/*
 * Reads and writes boss looks as JSON and switches one look on at a time. Setup clears the
 * previous pieces, draws an index and remembers the activated head and weapon, which Clear later
 * uses to switch them off.
 */
#include "game/run/boss_skin.h"

#include <algorithm>

#include "engine/core/random.h"

namespace tov {

std::string FieldCodec<BossLook>::Read(BossLook& v, const nlohmann::json& j,
                                       FieldReadContext& ctx) {
  if (!j.is_object())
    return "a boss look must be an object with headAttach and weaponAttach, got " + j.dump();
  // Unknown keys are rejected, so a misspelt name gives an error instead of a silently missing
  // piece; both known keys are optional.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "headAttach" && it.key() != "weaponAttach")
      return "unknown boss look entry '" + it.key() + "'";
  v = BossLook();
  if (auto it = j.find("headAttach"); it != j.end()) {
    std::string err = FieldCodec<Ref<GameObject>>::Read(v.headAttach, *it, ctx);
    if (!err.empty()) return "headAttach: " + err;
  }
  if (auto it = j.find("weaponAttach"); it != j.end()) {
    std::string err = FieldCodec<Ref<GameObject>>::Read(v.weaponAttach, *it, ctx);
    if (!err.empty()) return "weaponAttach: " + err;
  }
  return {};
}

nlohmann::json FieldCodec<BossLook>::Write(const BossLook& v) {
  return {{"headAttach", FieldCodec<Ref<GameObject>>::Write(v.headAttach)},
          {"weaponAttach", FieldCodec<Ref<GameObject>>::Write(v.weaponAttach)}};
}

void FieldCodec<BossLook>::Remap(BossLook& v, const RefRemapper& r) {
  FieldCodec<Ref<GameObject>>::Remap(v.headAttach, r);
  FieldCodec<Ref<GameObject>>::Remap(v.weaponAttach, r);
}

void BossSkin::Setup() {
  Clear();
  const int count = static_cast<int>(allSkin.size());
  const int lower = usefullSkin ? 1 : 0;
  currentSkin = Random::Global().Range(lower, count);
  // Must precede the clamp, whose upper bound would be -1 for an empty list, below its lower
  // bound.
  if (count == 0) return;
  // Keeps the index valid when the range is empty: with usefullSkin and a single look, lower and
  // count are both 1, and the clamp gives look 0.
  currentSkin = std::clamp(currentSkin, 0, count - 1);
  const BossLook& look = allSkin[static_cast<size_t>(currentSkin)];
  if (GameObject* head = look.headAttach.get()) {
    head->SetActive(true);
    currentHead.Reset(head);
  }
  if (GameObject* weapon = look.weaponAttach.get()) {
    weapon->SetActive(true);
    currentWeapon.Reset(weapon);
  }
}

void BossSkin::Clear() {
  if (GameObject* weapon = currentWeapon.get()) weapon->SetActive(false);
  if (GameObject* head = currentHead.get()) head->SetActive(false);
  currentWeapon.Reset();
  currentHead.Reset();
}

TOV_REGISTER_COMPONENT(BossSkin)

}  // namespace tov
