#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// For level callbacks: deactivates its own object.
class DisableObject : public Component {
 public:
  void Disable() { gameObject()->SetActive(false); }

  static void Reflect(TypeBuilder<DisableObject>& t) {
    t.Method("Disable", &DisableObject::Disable);
  }
};

}  // namespace tov
