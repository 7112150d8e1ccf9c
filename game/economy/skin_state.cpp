/*
 * Answers which skin is worn and how many advertisements were watched, from stored integers that
 * may be missing, of another type or out of range. Selected passes the stored id through catalogue
 * and ownership checks, Worn turns the result into a look and Dress paints it on hero meshes.
 * Reading never rewrites a bad entry; it only logs and falls back.
 */
#include "game/economy/skin_state.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

std::string SelectedKey(int type) {
  return "Skin" + std::to_string(type);
}
std::string AdsKey(int id) {
  return "SkinAds" + std::to_string(id);
}

// The stored int under `key`, or nullopt with a log line when the entry
// holds another type.
std::optional<int> StoredInt(const std::string& key) {
  const std::optional<StoreValue> v = PlayerPrefs::Store().Find(key);
  // An absent entry is normal for a new player, so it reads as 0 without a log line.
  if (!v) return 0;
  if (TypeOf(*v) != StoreValueType::Int) {
    Log::Warning("stored \"" + key + "\" holds a " + StoreValueTypeName(TypeOf(*v)) +
                     ", not a number; it reads as the default",
                 "shop");
    return std::nullopt;
  }
  return std::get<int32_t>(*v);
}

}  // namespace

int SkinState::Selected(int type, const ItemList& list) {
  const std::string key = SelectedKey(type);
  const std::optional<int> stored = StoredInt(key);
  if (!stored) return 0;
  const int id = *stored;
  // Id 0 is accepted before the checks, so the starting skin needs neither a catalogue entry nor
  // an unlock record.
  if (id == 0) return 0;
  const Item* item = list.Get(id, type);
  if (item == nullptr || item->isConsume) {
    Log::Warning("stored \"" + key + "\" = " + std::to_string(id) +
                     " names no skin of the catalogue; the starting skin is worn",
                 "shop");
    return 0;
  }
  if (!PrefInfo::IsUnlocked(id, type)) {
    Log::Warning("stored \"" + key + "\" = " + std::to_string(id) +
                     " names a skin that is not owned; the starting skin is worn",
                 "shop");
    return 0;
  }
  return id;
}

void SkinState::Select(int id, int type) {
  PrefInfo::SetCurrentSkin(id, type);
}

int SkinState::AdsWatched(int id) {
  const std::string key = AdsKey(id);
  const std::optional<int> stored = StoredInt(key);
  if (!stored) return 0;
  if (*stored < 0) {
    Log::Warning(
        "stored \"" + key + "\" = " + std::to_string(*stored) + " is below 0; it reads as 0",
        "shop");
    return 0;
  }
  return *stored;
}

// Builds on the checked count: a stored -4 reads as 0, so 1 is saved and the damage is gone.
int SkinState::CountAd(int id) {
  const int count = AdsWatched(id) + 1;
  PlayerPrefs::SetInt(AdsKey(id), count);
  return count;
}

SkinLook SkinState::Worn(const ItemList& list) {
  if (const Item* item = list.Get(Selected(0, list), 0)) return item->look;
  // Reached only with an empty skin list, since Selected answers 0 or an id it found.
  return SkinLook{};
}

void SkinState::Dress(GameObject& member, const SkinLook& look) {
  for (MeshRenderer* r : member.GetComponentsInChildren<MeshRenderer>(true)) {
    if (r->mesh != render::MeshKind::Hero) continue;
    r->color = look.color;
    r->emission = look.emission;
  }
}

}  // namespace tov
