#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// The backdrop behind the banner strip at the bottom of the screen. It
// hides itself on its first frame when advertisements are switched off.
class AdPanel : public Component {
 public:
  static inline Ref<AdPanel> Instance;

  void Start() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<AdPanel>&) {}
};

}  // namespace tov
