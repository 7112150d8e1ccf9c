#pragma once
// The object trees of the skin shop and the coin shop, built from code like
// the other panels and drawn with the UI art. The skin shop is a full
// screen: a backdrop with open windows where the hero models show through
// (the large preview and one per grid slot), each window framed by the
// shop_slot ring. Made for building (World::CreateForBuilding); the panels
// start inactive, as the panel manager expects.
#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "game/screens/coin_shop_panel.h"
#include "game/screens/shop_panel.h"

namespace tov {

class World;

// Canvas units of the reference resolution (1080 × 1920), from the centre.
struct ShopLayout {
  static constexpr int kColumns = 3;
  static constexpr int kRows = 3;
  static constexpr glm::vec2 kPreviewSize{760.0f, 430.0f};
  static constexpr glm::vec2 kPreviewAt{0.0f, 560.0f};
  static constexpr glm::vec2 kSlotSize{310.0f, 300.0f};
  static constexpr glm::vec2 kSlotGap{30.0f, 22.0f};
  static constexpr float kGridTop = 170.0f;
  static constexpr float kTabsY = 245.0f;
  static constexpr float kWindowInset = 12.0f;  // the ring covers the window's edge
  static glm::vec2 SlotCentre(int index);
};

struct ShopArt {
  glm::vec4 backdrop{0.33f, 0.27f, 0.72f, 1.0f};
  glm::vec4 headerBand{0.25f, 0.2f, 0.58f, 1.0f};
  glm::vec4 previewTint{1.0f, 0.84f, 0.3f, 1.0f};
  glm::vec4 previewBackground{0.84f, 0.91f, 1.0f, 1.0f};
};

// Paths under the panel of what tests and drive scripts look up.
struct ShopPaths {
  static constexpr const char* kClose = "Content/CloseButton";
  static constexpr const char* kFreeCoin = "Content/FreeCoinButton";
  static constexpr const char* kSkinsTab = "Content/SkinsTab";
  static constexpr const char* kStoreTab = "Content/StoreTab";
  static constexpr const char* kPreview = "Content/PreviewFrame/Model";
};

ShopPanel* BuildShopPanel(World& world, Transform* parent, const ShopArt& art = {});
CoinShopPanel* BuildCoinShopPanel(World& world, Transform* parent);

}  // namespace tov
