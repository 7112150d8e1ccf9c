/*
 * Shows a product's name, description and price, and passes the player's choice to the local
 * store.
 */
#include "game/screens/purchase_panel.h"

#include "game/feedback/localization.h"
#include "game/services/local_store.h"

namespace tov {

void PurchasePanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void PurchasePanel::SetUp(const Product& product) {
  // Only this product has written texts. Any other shows its id as the title and an empty
  // description, which also clears the text of an earlier product.
  const bool removeAds = product.id == "army_remove_ads";
  if (Text* t = titleText.get())
    t->SetText(removeAds ? Localization::Get("/Common/RemoveAdText", "Remove ads") : product.id);
  if (Text* t = descriptionText.get())
    t->SetText(removeAds ? Localization::Get("/Message/RemoveAdsOffer",
                                             "No banner, no ads between levels.\n"
                                             "Rewarded videos stay.")
                         : std::string());
  if (Text* t = priceText.get()) t->SetText(product.price);
  Show();
}

void PurchasePanel::OnConfirm() {
  // The panel starts closing before the store receives the answer; OnCancel() keeps the same
  // order.
  Close();
  LocalStore::Get().Confirm();
}

void PurchasePanel::OnCancel() {
  Close();
  LocalStore::Get().Cancel();
}

TOV_REGISTER_COMPONENT(PurchasePanel)

}  // namespace tov
