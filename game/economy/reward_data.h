#pragma once
#include <string>

#include "game/foundation/game_mode.h"

namespace tov {

// One reward of a catalogue (daily gifts, wheel segments): an amount of a
// currency (the skin id when the currency is Skin) and the UI art's sprite
// that pictures it.
struct RewardData {
  int amount = 0;
  Currency currency = Currency::Gold;
  std::string icon;
};

}  // namespace tov
