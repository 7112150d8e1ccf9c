#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace tov {

// One configurable level callback: a registered operation of a component on
// a target object, called by name. Scene data writes
//   {"target": "Path/To/Object", "component": "PlayerController", "method": "StopMove"}
// ("component" may be left out: the first component with that operation is used).
struct LevelAction {
  Ref<GameObject> target;
  std::string component;
  std::string method;

  // Calls the operation; a missing target or operation is logged and skipped.
  void Invoke() const;
};

// Calls every callback of the list in order.
void InvokeActions(const std::vector<LevelAction>& actions);

template <>
struct FieldCodec<LevelAction> {
  static constexpr bool kIsRef = true;
  static std::string Read(LevelAction& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const LevelAction& v);
  static void Remap(LevelAction& v, const RefRemapper& r) {
    FieldCodec<Ref<GameObject>>::Remap(v.target, r);
  }
};

}  // namespace tov
