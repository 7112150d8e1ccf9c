#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace tov {

// One look of the boss: a head piece and a weapon, either may be empty.
struct BossLook {
  Ref<GameObject> headAttach;
  Ref<GameObject> weaponAttach;
};

template <>
struct FieldCodec<BossLook> {
  static constexpr bool kIsRef = true;
  static std::string Read(BossLook& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const BossLook& v);
  static void Remap(BossLook& v, const RefRemapper& r);
};

// The boss's looks: one is picked at random when the level starts.
class BossSkin : public Component {
 public:
  std::vector<BossLook> allSkin;
  bool usefullSkin = false;  // never pick look 0
  int currentSkin = 0;
  Ref<GameObject> currentHead;
  Ref<GameObject> currentWeapon;

  void Setup();
  void Clear();

  static void Reflect(TypeBuilder<BossSkin>& t) {
    t.Field("allSkin", &BossSkin::allSkin)
        .Field("usefullSkin", &BossSkin::usefullSkin)
        .Method("Setup", &BossSkin::Setup)
        .Method("Clear", &BossSkin::Clear);
  }
};

}  // namespace tov
