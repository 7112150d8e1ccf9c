/*
 * Pairs the report name and content path of a catalogue with the function that checks it, all in
 * one table. BuildChecks fills the rows and CatalogueChecks hands them out; building them reads no
 * catalogue.
 */
#include "game/economy/catalogue_check.h"

#include "game/economy/daily_gift_catalogue.h"
#include "game/economy/skin_catalogue.h"
#include "game/economy/wheel_catalogue.h"
#include "game/services/notification_texts.h"
#include "game/screens/hint_pictures.h"

namespace tov {
namespace {

std::vector<CatalogueCheck> BuildChecks() {
  // The order of the rows is the order of the report, so a new catalogue goes where its line
  // should appear.
  std::vector<CatalogueCheck> checks;

  // Fortune wheel segments.
  checks.push_back({"wheel", WheelCatalogue::kContentPath, CheckWheelCatalogue});
  checks.push_back({"legacy wheel", LegacyWheelCatalogue::kContentPath, CheckLegacyWheelCatalogue});

  // Daily gifts.
  checks.push_back({"daily gifts", DailyGiftCatalogue::kContentPath, DailyGiftCatalogue::Check});

  // Skins and the coin shop.
  checks.push_back({"skins", ItemList::kContentPath, CheckSkinCatalogue});

  // Notification texts.
  checks.push_back({"notifications", NotificationTexts::kContentPath, NotificationTexts::Check});

  // Picture hints of the levels.
  checks.push_back({"hint pictures", HintPictures::kContentPath, CheckHintPictures});

  return checks;
}

}  // namespace

const std::vector<CatalogueCheck>& CatalogueChecks() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<CatalogueCheck> checks = BuildChecks();
  return checks;
}

}  // namespace tov
