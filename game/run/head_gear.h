#pragma once
#include <vector>

#include "engine/core/field_codec.h"

namespace tov {

// Head-gear meshes of a member are drawn by the member's own model only:
// on the first frame they go to "ObjectToHide".
class HeadGear : public Component {
 public:
  std::vector<Ref<GameObject>> meshGameObj;

  void Start() override;

  static void Reflect(TypeBuilder<HeadGear>& t) { t.Field("meshGameObj", &HeadGear::meshGameObj); }
};

}  // namespace tov
