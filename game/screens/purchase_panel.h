#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

struct Product;

// The store's purchase sheet: what is being bought, its price, and the
// player's answer. Confirm buys; Cancel, the back key or closing it buys
// nothing.
class PurchasePanel : public Panel {
 public:
  static inline Ref<PurchasePanel> Instance;

  Ref<Text> titleText;
  Ref<Text> descriptionText;
  Ref<Text> priceText;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void OnBack() override { OnCancel(); }

  void SetUp(const Product& product);
  void OnConfirm();
  void OnCancel();

  static void Reflect(TypeBuilder<PurchasePanel>& t) {
    t.Base<Panel>()
        .Method("OnConfirm", &PurchasePanel::OnConfirm)
        .Method("OnCancel", &PurchasePanel::OnCancel);
  }
};

}  // namespace tov
