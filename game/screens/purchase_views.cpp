/*
 * Builds the purchase sheet's object tree under the given parent and returns its panel component.
 * Title, description and price start as empty labels held in the panel's refs, so their texts can
 * be filled in for a product later. The two buttons reach the panel through handler names.
 */
#include "game/screens/purchase_views.h"

#include "game/feedback/localized_label.h"
#include "game/screens/ad_view_parts.h"
#include "game/screens/panel_views.h"

namespace tov {

using namespace adview;

PurchasePanel* BuildPurchasePanel(World& world, Transform* parent) {
  auto* panel = PanelRoot<PurchasePanel>(world, "PurchasePanel", parent);
  Transform* r = panel->transform();
  Fill(world, "Dim", r, {0.0f, 0.0f, 0.0f, 0.62f});

  Image* sheet =
      Picture(world, "Sheet", r, "panel", {0.5f, 0.5f}, PurchaseLayout::kSheetSize, {0, 0}, true);
  Transform* s = sheet->transform();
  panel->titleText.Reset(Label(world, "Title", s, {0.5f, 1.0f}, {800.0f, 110.0f}, {0.0f, -100.0f},
                               76.0f, {0.93f, 0.45f, 0.13f, 1.0f}, ""));
  Picture(world, "Picture", s, "no_ads", {0.5f, 1.0f}, {230.0f, 230.0f}, {0.0f, -305.0f});
  panel->descriptionText.Reset(Label(world, "Description", s, {0.5f, 1.0f}, {800.0f, 190.0f},
                                     {0.0f, -530.0f}, 42.0f, kInk, ""));
  panel->priceText.Reset(Label(world, "Price", s, {0.5f, 1.0f}, {600.0f, 100.0f}, {0.0f, -700.0f},
                               76.0f, {0.24f, 0.58f, 0.16f, 1.0f}, ""));
  // "OnCancel" here and "OnConfirm" below are the names PurchasePanel::Reflect registers, so a
  // rename has to touch both places. The buttons are 360 wide and sit at x -200 and 200, which
  // leaves a gap of 40 between them.
  LocalizedLabel::BindLabelOf(SlicedButton(world, "CancelButton", s, "button_grey", {0.5f, 0.0f},
                                           {360.0f, 140.0f}, {-200.0f, 150.0f}, "", "Cancel",
                                           panel, "OnCancel"),
                              "/Common/Cancel");
  LocalizedLabel::BindLabelOf(SlicedButton(world, "BuyButton", s, "button_green", {0.5f, 0.0f},
                                           {360.0f, 140.0f}, {200.0f, 150.0f}, "", "Buy", panel,
                                           "OnConfirm"),
                              "/Common/Buy");
  return panel;
}

}  // namespace tov
