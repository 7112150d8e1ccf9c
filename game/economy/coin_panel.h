#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/text.h"

namespace tov {

// One on-screen counter of a balance: the amount text and an icon that gives
// a short scale pulse whenever the amount is rewritten.
class CoinPanel : public Component {
 public:
  Ref<Text> dataText;
  TransformRef coinTransform;

  void UpdateData(const std::string& amount);
  // Pulses the icon when the counter is on screen; an inactive counter only
  // takes the new text.
  void CoinEffect();
  void Show() { gameObject()->SetActive(true); }
  void Active() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
  void Deactive() { gameObject()->SetActive(false); }
  void OpenShop() {}

  // Builds a counter under `parent`: a pill with the icon on the left and the
  // amount on the right. Name it after the balance ("CoinPanel", "GemPanel").
  static CoinPanel* Build(Transform* parent, const std::string& name,
                          const std::string& iconSprite);

  static void Reflect(TypeBuilder<CoinPanel>& t);

 private:
  Routine DoEffect();
};

}  // namespace tov
