#pragma once
// The seven daily gifts, read from content/economy/daily_gifts.json
// (docs/economy.md, "Daily gifts"). The cycle is seven gifts long; the file
// must hold exactly seven, each a coin, gem or hint amount with a picture.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/economy/reward_data.h"

namespace tov {

struct DailyGiftCatalogue {
  static constexpr const char* kContentPath = "economy/daily_gifts.json";
  static constexpr int kDays = 7;
  // Largest amount one gift may credit (doubled by the advertisement).
  static constexpr int kMaxAmount = 100000;

  std::vector<RewardData> gifts;

  // Reads the catalogue from the game's content; problems go to the log and
  // a bad file gives no gifts (the panel then offers nothing rather than
  // something wrong).
  static DailyGiftCatalogue Load();
  // `file` names the source in messages; `uiFolder` is where the pictures'
  // SVGs live (empty: pictures are not checked).
  static DailyGiftCatalogue FromJson(const nlohmann::json& data, const std::string& file,
                                     const std::filesystem::path& uiFolder,
                                     std::vector<std::string>& problems);
  // One line per problem of the file (the checker of `tovarin content check`).
  static std::vector<std::string> Check(const std::filesystem::path& file);
};

}  // namespace tov
