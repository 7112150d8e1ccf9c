#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

// The full-screen card of our local test advertisement network: a house
// advertisement with a countdown, the close button and, on a rewarded card,
// the reward once the countdown has run out. The network decides; the card
// shows what it is told and hands the player's close back to it.
class AdCardPanel : public Panel {
 public:
  static inline Ref<AdCardPanel> Instance;

  Ref<Text> countdownText;
  Ref<Text> rewardText;
  Ref<GameObject> closeButton;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Update() override;
  void OnBack() override { OnClose(); }

  // Opened by the network when it shows an advertisement; no sound, no
  // animation: it covers the screen at once, as an advertisement does.
  void Present(bool rewarded);
  void Dismiss();
  void OnClose();

  static void Reflect(TypeBuilder<AdCardPanel>& t) {
    t.Base<Panel>().Method("OnClose", &AdCardPanel::OnClose);
  }

 private:
  void Refresh();
  bool rewarded_ = false;
};

}  // namespace tov
