/*
 * Numbers the game's sounds and pairs each number with a text name. The catalogue loader turns a
 * row's name into an SFX through the name table, and SoundManager uses the SFX to find the clip.
 */
#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// Identifiers of the sound catalogue.
enum class SFX {
  clickSFX = 0,
  theme = 1,
  popUpOpen = 2,
  popUpClose = 3,
  firework = 4,
  clap = 5,
  show = 6,
  menutheme = 7,
  homeClick = 8,
  beforeEnd = 9,
  spin = 10,
  endSpin = 11,
  openGame = 12,
  shoot = 13,
  claimCoin = 14,
  sortSfx = 15,
  hitStairSfx = 16,
};

}  // namespace tov

// An enumerator left out of this table could not be named in the catalogue, so no row could give
// it a clip.
TOV_ENUM_NAMES(tov::SFX, {tov::SFX::clickSFX, "clickSFX"}, {tov::SFX::theme, "theme"},
               {tov::SFX::popUpOpen, "popUpOpen"}, {tov::SFX::popUpClose, "popUpClose"},
               {tov::SFX::firework, "firework"}, {tov::SFX::clap, "clap"}, {tov::SFX::show, "show"},
               {tov::SFX::menutheme, "menutheme"}, {tov::SFX::homeClick, "homeClick"},
               {tov::SFX::beforeEnd, "beforeEnd"}, {tov::SFX::spin, "spin"},
               {tov::SFX::endSpin, "endSpin"}, {tov::SFX::openGame, "openGame"},
               {tov::SFX::shoot, "shoot"}, {tov::SFX::claimCoin, "claimCoin"},
               {tov::SFX::sortSfx, "sortSfx"}, {tov::SFX::hitStairSfx, "hitStairSfx"})
