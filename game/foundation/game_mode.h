#pragma once
#include <string>

#include "engine/core/field_codec.h"

namespace tov {

// Level family. Stored keys and analytics names write it by its enumerator name.
enum class GameMode { Mode0 = 0, Mode1 = 1, Mode2 = 2, Mode3 = 3 };

inline const char* GameModeName(GameMode m) {
  switch (m) {
    case GameMode::Mode0:
      return "Mode0";
    case GameMode::Mode1:
      return "Mode1";
    case GameMode::Mode2:
      return "Mode2";
    case GameMode::Mode3:
      return "Mode3";
  }
  return "Mode0";
}

// Reward currency.
enum class Currency { Gold = 0, Gem = 1, Hint = 2, Skin = 3 };

}  // namespace tov

TOV_ENUM_NAMES(tov::GameMode, {tov::GameMode::Mode0, "Mode0"}, {tov::GameMode::Mode1, "Mode1"},
               {tov::GameMode::Mode2, "Mode2"}, {tov::GameMode::Mode3, "Mode3"})
TOV_ENUM_NAMES(tov::Currency, {tov::Currency::Gold, "Gold"}, {tov::Currency::Gem, "Gem"},
               {tov::Currency::Hint, "Hint"}, {tov::Currency::Skin, "Skin"})
