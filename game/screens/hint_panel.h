#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

// A hint picture by its sprite name (sprites are named in the sprite table).
struct HintPicture {
  std::string sprite;
};

// Shows a level's hint text or picture; the run is frozen (time scale 0)
// while it is open. The challenge levels' maps draw no hint of their own,
// so when one asks for it the panel shows the challenge tip: a hint the
// player paid for always shows something.
class HintPanel : public Panel {
 public:
  static inline Ref<HintPanel> Instance;

  Ref<Text> messageText;
  Ref<Image> hintImg;

  // Takes the instance and listens for the maps that ask for their own hint.
  void PostInit() override;
  void OnDestroy() override;
  void Deactive() override;

  void SetUp(const std::string& message, bool overrideBack);
  void SetUp(const HintPicture& hintSprite, bool overrideBack);
  void ChangeCanTap();

  static void Reflect(TypeBuilder<HintPanel>& t) {
    t.Base<Panel>()
        .Field("messageText", &HintPanel::messageText)
        .Field("hintImg", &HintPanel::hintImg)
        .Method("ChangeCanTap", &HintPanel::ChangeCanTap);
  }
};

}  // namespace tov
