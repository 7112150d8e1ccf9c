#include "game/economy/catalogue_check.h"

#include "game/screens/hint_pictures.h"

namespace tov {
namespace {

std::vector<CatalogueCheck> BuildChecks() {
  std::vector<CatalogueCheck> checks;

  // Fortune wheel segments.

  // Daily gifts.

  // Skins and the coin shop.

  // Notification texts.

  // Picture hints of the levels.
  checks.push_back({"hint pictures", HintPictures::kContentPath, CheckHintPictures});

  return checks;
}

}  // namespace

const std::vector<CatalogueCheck>& CatalogueChecks() {
  static const std::vector<CatalogueCheck> checks = BuildChecks();
  return checks;
}

}  // namespace tov
