#pragma once
#include <string>
#include <string_view>

namespace tov {

// Named layers of the project. The game fills names into free slots at
// start-up; code looks them up by name.
struct LayerMask {
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, std::string name);
  static unsigned GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace tov
