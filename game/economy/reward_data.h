#pragma once
#include <string>

#include "game/foundation/game_mode.h"

namespace tov {

// One reward of the fortune wheel or the daily gifts: a quantity of a
// currency, or a skin (amount is then the skin id), with the picture that
// shows it (a sprite name of content/ui).
struct RewardData {
  int amount = 0;
  Currency currency = Currency::Gold;
  std::string icon;

  bool operator==(const RewardData&) const = default;
};

}  // namespace tov
