#pragma once
#include "engine/core/field_codec.h"
#include "engine/ui/text.h"

namespace tov {

// Frames-per-second readout on a UI text: "FPS: " and 1 / the smoothed frame time.
class showFPS : public Component {
 public:
  Ref<Text> m_text;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<showFPS>& t) { t.Field("m_text", &showFPS::m_text); }
};

}  // namespace tov
