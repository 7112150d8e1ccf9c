#pragma once
// The fortune wheels' catalogues under content/economy/ (docs/economy.md):
//   wheel.json         the eight segments of the wheel, clockwise from the
//                      one under the pointer at rest, each a reward
//                      {"currency": "Gold"|"Gem"|"Hint"|"Skin", "amount": n,
//                      "icon": sprite}; "ownedSkinCoins", the coins a skin
//                      segment gives once the skin is owned, and "coinIcon",
//                      the picture it then shows
//   wheel_legacy.json  the legacy wheel's prizes in segment order, each
//                      {"value": n, "weight": w, "hints": h} (the draw's
//                      number, its weight, the hints it pays), and
//                      "spinDuration"
// Loading never fails: a wrong entry is left out with a line in `problems`
// (also written to the log), and a file that cannot be read gives an empty
// wheel, which the panel refuses to turn.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/economy/reward_data.h"

namespace tov {

struct WheelCatalogue {
  static constexpr const char* kContentPath = "economy/wheel.json";
  // The wheel's art and its pointer maths are made for eight segments.
  static constexpr int kSegments = 8;

  std::vector<RewardData> segments;
  int ownedSkinCoins = 1000;
  std::string coinIcon = "coin";
  std::vector<std::string> problems;

  static WheelCatalogue FromJson(const nlohmann::json& data, const std::string& file);
  static WheelCatalogue Load(const std::string& contentPath = kContentPath);
};

// One prize position of the legacy wheel's weighted draw.
struct WeightedValue {
  int Value = 0;
  float Weight = 0.0f;
  WeightedValue() = default;
  WeightedValue(int value, float weight) : Value(value), Weight(weight) {}
};

struct LegacyWheelCatalogue {
  static constexpr const char* kContentPath = "economy/wheel_legacy.json";

  std::vector<WeightedValue> prices;  // segment order
  std::vector<int> rewardList;        // hints of each segment, same order
  float spinDuration = 5.0f;
  std::vector<std::string> problems;

  static LegacyWheelCatalogue FromJson(const nlohmann::json& data, const std::string& file);
  static LegacyWheelCatalogue Load(const std::string& contentPath = kContentPath);
};

// Which wheel the home screen's wheel button opens, from
// content/settings/wheel.json: {"homeOpens": "wheel"} (the current wheel)
// or "legacy-wheel". A missing file or value means the current wheel; a
// wrong one too, with a line in the log.
struct WheelSettings {
  static constexpr const char* kContentPath = "settings/wheel.json";
  bool homeOpensLegacy = false;

  static WheelSettings FromJson(const nlohmann::json& data, const std::string& file,
                                std::vector<std::string>& problems);
  static WheelSettings Load(const std::string& contentPath = kContentPath);
};

// The `tovarin content check` checkers: the file's problems, plus every
// icon that names no picture under the content folder's ui/.
std::vector<std::string> CheckWheelCatalogue(const std::filesystem::path& file);
std::vector<std::string> CheckLegacyWheelCatalogue(const std::filesystem::path& file);

}  // namespace tov
