#pragma once
// The shop's catalogue: the hero skins (bought with coins or unlocked by
// watched advertisements) and the store's coin packs, read from
// content/economy/skins.json (docs/shop.md describes the file).
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/json_document.h"

namespace tov {

// How a hero wearing a skin is drawn: the body colour of the hero model and
// how much of it glows.
struct SkinLook {
  glm::vec4 color{0.16f, 0.42f, 1.0f, 1.0f};
  float emission = 0.0f;
};

// One catalogue entry. For a store product `name` is the store's product id
// and `price` the number shown (the coins it brings).
struct Item {
  int id = 0;
  int type = 0;
  bool isFree = false;
  bool isAds = false;
  bool isConsume = false;
  int price = 0;
  int totalAds = 0;
  std::string icon;         // sprite when owned
  std::string disableIcon;  // sprite when locked
  std::string name;
  // Skins only: what the hero wears. Store products: what a purchase adds.
  SkinLook look;
  int rewardCoins = 0;
  int rewardHints = 0;
  std::string storePrice;  // the price the store sheet shows, e.g. "$0.99"
};

class ItemList {
 public:
  static constexpr const char* kContentPath = "economy/skins.json";

  std::vector<Item> skinList;
  std::vector<Item> coinList;

  // skinList for type 0, coinList for any other type.
  const std::vector<Item>& Get(int type) const { return type == 0 ? skinList : coinList; }
  // Entry `id` of that list; null when there is none.
  const Item* Get(int id, int type) const;

  // Reads the catalogue; every problem found goes to `problems` (file, entry
  // and field named). Entries that cannot be read are left out.
  static ItemList FromJson(const nlohmann::json& data, const std::string& file,
                           std::vector<std::string>& problems);
  static ItemList Load(const std::string& contentPath, std::vector<std::string>& problems);

  // The game's catalogue, loaded once from the content folder. A catalogue
  // that cannot be read leaves the starting skin alone, with the reason in the log.
  static const ItemList& Shipped();
  // Tests replace or reload it.
  static void SetShipped(ItemList list);
  static void ReloadShipped();
};

// `tovarin content check`'s checker for the catalogue file.
std::vector<std::string> CheckSkinCatalogue(const std::filesystem::path& file);

}  // namespace tov
