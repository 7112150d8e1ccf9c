#pragma once
// The economy catalogues under content/ (wheel segments, daily gifts, skins,
// notification texts) each have a checker; `tovarin content check` runs them
// all so a designer's edit is caught before the game reads it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tov {

struct CatalogueCheck {
  std::string name;                    // shown in the report, e.g. "wheel"
  std::filesystem::path relativePath;  // under the content folder
  // Returns one line per problem (naming the file, the entry and the field); empty means ok.
  std::function<std::vector<std::string>(const std::filesystem::path& file)> check;
};

// Every catalogue the game ships, in report order.
const std::vector<CatalogueCheck>& CatalogueChecks();

}  // namespace tov
