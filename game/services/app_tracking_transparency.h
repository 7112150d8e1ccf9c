#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// The tracking-consent flow: the explanation panel first, then the
// operating system's prompt, stood in for by the game's own prompt panel.
// The player's answer is stored under "TrackingConsent" (1 allowed, 0 not);
// once answered, the prompt is not asked again, as the system does.
class AppTrackingTransparencyExample : public Component {
 public:
  static inline Ref<AppTrackingTransparencyExample> Instance;
  static constexpr const char* kConsentKey = "TrackingConsent";
  static constexpr const char* kShownKey = "IsShow";

  bool canShowTracking = true;
  std::string versionDevice;

  void Awake() override;
  void OnDestroy() override;

  void ShowTrackingPanel();
  void Request();
  void OpenSettings() {}

  // The stored answer: 1, 0, or -1 while never answered.
  static int StoredAnswer();
  static void StoreAnswer(bool allowed);

  static void Reflect(TypeBuilder<AppTrackingTransparencyExample>& t) {
    t.Method("ShowTrackingPanel", &AppTrackingTransparencyExample::ShowTrackingPanel)
        .Method("Request", &AppTrackingTransparencyExample::Request);
  }
};

}  // namespace tov
