#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/text.h"
#include "game/foundation/game_mode.h"

namespace tov {

// One on-screen counter of a balance: the amount text and an icon that gives
// a short scale pulse whenever the amount is rewritten.
class CoinPanel : public Component {
 public:
  Ref<Text> dataText;
  TransformRef coinTransform;
  // Which balance it shows, for the wallet to collect it (AddCounters).
  Currency currency = Currency::Gold;

  void UpdateData(const std::string& amount);
  // Pulses the icon when the counter is on screen; an inactive counter only
  // takes the new text.
  void CoinEffect();
  void Show() { gameObject()->SetActive(true); }
  void Active() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
  void Deactive() { gameObject()->SetActive(false); }
  void OpenShop() {}

  // Builds a counter under `parent`: a cream pill with the icon standing
  // over its left end and the amount in ink. Name it after the balance
  // ("CoinPanel", "GemPanel"); the icon "gem" or "hint" makes it a gem or
  // hint counter, any other a coin counter.
  static CoinPanel* Build(Transform* parent, const std::string& name,
                          const std::string& iconSprite);
  // The counter of one balance: "CoinPanel" with "coin", "GemPanel" with
  // "gem" or "HintPanel" with "hint".
  static CoinPanel* Build(Transform* parent, Currency currency);

  static constexpr glm::vec2 kSize{300.0f, 104.0f};

  static void Reflect(TypeBuilder<CoinPanel>& t);

 private:
  Routine DoEffect();
};

}  // namespace tov
