#pragma once
// The store's purchase sheet as an object tree for the game scene's panel
// manager: a dimmed screen, the framed sheet with the remove-ads picture,
// what the purchase does, its price, and Buy / Cancel. Made for building;
// starts inactive.
#include "engine/core/transform.h"
#include "game/screens/purchase_panel.h"

namespace tov {

class World;

struct PurchaseLayout {
  static constexpr glm::vec2 kSheetSize{900.0f, 1060.0f};
};

PurchasePanel* BuildPurchasePanel(World& world, Transform* parent);

}  // namespace tov
